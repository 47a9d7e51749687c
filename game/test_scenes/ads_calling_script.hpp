#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace game {

// A test panel for the ad manager: buttons call these methods by name, and two labels count the
// rewarded ad's outcomes.
class AdsCallingScript : public eng::Component {
public:
    int success = 0;
    int fails = 0;
    eng::ObjectRef successCount;  // objects with a Text label
    eng::ObjectRef failCOunt;

    void InitializeAds();
    void ShowIntersitial();
    void ShowBanner();
    void HideBanner();
    void ShowRewardedAd();
    void RewardSuccessfull();
    void RewardFailed();

    static void reflect_class();

private:
    static void set_label(const eng::ObjectRef& label, const std::string& text);
};

}  // namespace game
