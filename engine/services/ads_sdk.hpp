#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng::ads {

// One ad request: the targeting the game sends with every load.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;  // "npa" = "1" asks for non-personalised ads
};

// SDK-wide settings that every request obeys. A game for young children is always child-directed
// with a general-audience rating, and never reads an advertising id.
struct RequestConfiguration {
    bool child_directed = true;
    std::string max_ad_content_rating = "G";
};

enum class AdSize { SmartBanner };  // spans the screen width
enum class AdPosition { Top, Bottom };
enum class AdFormat { Banner, Interstitial, Rewarded };
const char* to_string(AdFormat format);

struct Reward {
    std::string type = "coins";
    int amount = 1;
};

// Events of a banner view or an interstitial. A real SDK calls them on its own thread, so a
// listener must hand them over before touching game state. An empty listener is unsubscribed.
struct AdListener {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failed_to_load;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> left_application;
};

struct RewardedListener {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failed_to_load;
    std::function<void()> opening;
    std::function<void(const std::string& message)> failed_to_show;
    std::function<void(const Reward&)> earned_reward;
    std::function<void()> closed;
};

// Handles of the SDK's ad objects. Dropping a handle without destroy() leaves the ad to finish
// what it was doing (its listener may still hear from it), as a device SDK does.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void set_listener(AdListener listener) = 0;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void set_listener(AdListener listener) = 0;
    virtual void load(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool is_loaded() const = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void set_listener(RewardedListener listener) = 0;
    virtual void load(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool is_loaded() const = 0;
    virtual void show() = 0;
};

// The ads SDK as the game sees it. The platform makes it: the desktop simulation in
// engine/platform/desktop, a device bridge over JNI. Calls come from the main thread; callbacks
// (the init completion and every listener) may come on any thread.
class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    virtual void set_request_configuration(const RequestConfiguration& config) = 0;
    virtual void initialize(std::function<void()> on_complete) = 0;
    // Whether the app pauses while an ad covers it (the simulation only records the wish).
    virtual void set_pause_app_during_ads(bool pause) = 0;

    [[nodiscard]] virtual std::unique_ptr<BannerView> create_banner(const std::string& unit, AdSize size,
                                                                    AdPosition position) = 0;
    [[nodiscard]] virtual std::unique_ptr<InterstitialAd> create_interstitial(const std::string& unit) = 0;
    [[nodiscard]] virtual std::unique_ptr<RewardedAd> create_rewarded(const std::string& unit) = 0;

    // What was asked and shown so far, for tests and the automation driver's `ads` command.
    [[nodiscard]] virtual nlohmann::json record() const = 0;
};

}  // namespace eng::ads
