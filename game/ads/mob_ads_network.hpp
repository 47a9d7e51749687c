#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace eng {
class MainThreadQueue;
namespace ads {
struct AdRequest;
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace ads
}  // namespace eng

namespace game {

enum class CustumBannerStatus { hide = 0, show = 1 };
enum class AMPosition { Top = 0, Bottom = 1 };  // unused (the banner sits at the top); kept for the scenes' data

// The game's one ad manager, kept across scene loads. Scenes reach it through instance(). The
// SDK calls back on its own thread; every callback is queued and runs in update() on the main
// thread, so the handlers below always run where the rest of the game does.
class MobAdsNetwork : public eng::Component {
public:
    MobAdsNetwork();
    ~MobAdsNetwork() override;

    // Ad unit ids and the store package: each build's scene sets its own; the defaults are empty.
    std::string BannerID;
    std::string RewardedVideoId;
    std::string PackageName;
    std::vector<std::string> InterstitialIds;
    int interstitialCounter = -1;
    bool initialized = false;
    bool bannerUsed = true;
    bool intersitialUsed = true;
    bool rewardedAdUsed = true;
    CustumBannerStatus custumBannerStatus = CustumBannerStatus::hide;
    std::function<void()> successAction;
    std::function<void()> failAction;

    // The SDK's current ad objects (one manager, so these belong to it).
    std::unique_ptr<eng::ads::BannerView> bannerView;
    std::unique_ptr<eng::ads::InterstitialAd> interstitial;
    std::unique_ptr<eng::ads::RewardedAd> rewardedAd;

    // Used by nothing; kept because scenes and the manager's callers may name them.
    static std::string outputMessage;
    static void OutputMessage(const std::string& message) { outputMessage = message; }
    bool consentSet = false;
    bool initializedCalled = false;

    // The kept manager; throws eng::MissingError when there is none (the caller's step ends).
    [[nodiscard]] static MobAdsNetwork& instance();
    [[nodiscard]] static MobAdsNetwork* try_instance();

    void awake() override;
    void start() override;
    void update() override;  // runs the SDK callbacks handed over since the last frame

    void InitializeAds();
    void showBanner();
    void HideBanner();
    void ShowInterstitial();
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void RateUs();  // the store page, behind the parental gate

    [[nodiscard]] eng::ads::AdRequest CreateAdRequest() const;
    void loadBanner();
    void LoadInterstitial(int id);
    void LoadInterstitial();
    void CreateAndLoadRewardedAd();
    void RemoveRewardedEvents();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void OnSuccess();
    void HandleRewardedAdClosed();

    static void reflect_class();

private:
    // Which of the manager's ads an SDK event comes from.
    enum class Slot { none, banner, interstitial, rewarded };

    void OnInitializationComplete();
    // A listener for the SDK: called on its thread, it only queues `handler` for update(). One
    // made for an ad of `slot` drops the event there if a newer ad has taken that slot meanwhile.
    std::function<void()> handed_over(void (MobAdsNetwork::*handler)(), Slot slot = Slot::none);
    std::function<void(const std::string&)> handed_over(void (MobAdsNetwork::*handler)(const std::string&), Slot slot);
    std::uint64_t& made(Slot slot) { return made_[static_cast<int>(slot)]; }  // ads made for it so far
    void unsubscribe_interstitial();

    std::shared_ptr<eng::MainThreadQueue> inbox_;
    std::uint64_t made_[4] = {};
};

}  // namespace game
