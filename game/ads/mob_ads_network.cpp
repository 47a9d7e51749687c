/*
 * Keeps a banner, an interstitial and a rewarded ad going on top of an SDK that answers through
 * listeners. InitializeAds starts the chain: once the SDK reports back, OnInitializationComplete
 * makes the first ad of each kind that is switched on. Every listener is built by handed_over,
 * which posts the event to inbox_, and update drains it into the Handle methods. A count per slot,
 * raised for each new ad, tells events of the current ad from those of its forerunners. Closing an
 * interstitial or a rewarded ad brings on the next one.
 */
#include "game/ads/mob_ads_network.hpp"

#include "engine/base/main_thread_queue.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/services/ads_sdk.hpp"
#include "engine/services/gated_link.hpp"
#include "engine/services/reachability.hpp"
#include "engine/services/service_host.hpp"
#include "engine/services/store_link.hpp"

namespace game {
namespace {
eng::ComponentId g_instance{};  // cleared by the instance itself as it goes
eng::ads::AdsSdk& sdk() { return eng::services().ads(); }
// Called through a copy: the callback may well ask for the next rewarded ad, replacing itself.
void call(const std::function<void()>& action) {
    // An empty function tests false, so a caller that gave no callback is passed over instead of
    // causing std::bad_function_call.
    if (auto copy = action) copy();
}
// A fresh ad in place of the old one: the old one is destroyed before the new one is made, so the
// SDK can let it go, and the new one listens before anything is asked of it.
template <typename Ad, typename Make>
Ad& replace(std::unique_ptr<Ad>& ad, Make&& make, eng::ads::AdListener listener) {
    if (ad) ad->destroy();
    // destroy() has already been called, but the old object itself is freed by this assignment,
    // after make() has returned.
    ad = make();
    ad->set_listener(std::move(listener));
    return *ad;
}
}  // namespace

std::string MobAdsNetwork::outputMessage;

// Shared, because each listener holds the queue too: an SDK call that comes after the manager has
// gone still has somewhere to post. Such a post is never run, since only this manager's update
// drains the queue.
MobAdsNetwork::MobAdsNetwork() : inbox_(std::make_shared<eng::MainThreadQueue>()) {}

MobAdsNetwork::~MobAdsNetwork() {
    // A second manager, destroyed by awake, never took the slot; without the comparison its end
    // would wipe out the id of the one that stays.
    if (g_instance == id()) g_instance = {};
}

// The strings are the names the registry knows the members by, so they are spelled exactly as the
// members are, and a rename has to touch both.
void MobAdsNetwork::reflect_class() {
    eng::registry()
        .add<MobAdsNetwork>("MobAdsNetwork")
        .field("BannerID", &MobAdsNetwork::BannerID)
        .field("RewardedVideoId", &MobAdsNetwork::RewardedVideoId)
        .field("PackageName", &MobAdsNetwork::PackageName)
        .field("InterstitialIds", &MobAdsNetwork::InterstitialIds)
        .field("interstitialCounter", &MobAdsNetwork::interstitialCounter)
        .field("initialized", &MobAdsNetwork::initialized)
        .field("bannerUsed", &MobAdsNetwork::bannerUsed)
        .field("intersitialUsed", &MobAdsNetwork::intersitialUsed)
        .field("rewardedAdUsed", &MobAdsNetwork::rewardedAdUsed)
        .enum_field("custumBannerStatus", &MobAdsNetwork::custumBannerStatus,
                    {{"hide", CustumBannerStatus::hide}, {"show", CustumBannerStatus::show}})
        .field("consentSet", &MobAdsNetwork::consentSet)
        .field("initializedCalled", &MobAdsNetwork::initializedCalled)
        .static_field("outputMessage", &MobAdsNetwork::outputMessage)
        .method("InitializeAds", &MobAdsNetwork::InitializeAds)
        .method("showBanner", &MobAdsNetwork::showBanner)
        .method("HideBanner", &MobAdsNetwork::HideBanner)
        .method("ShowInterstitial", &MobAdsNetwork::ShowInterstitial)
        .method("RateUs", &MobAdsNetwork::RateUs);
}

// Holds an id rather than a pointer and looks it up on each call, so no stale address is kept.
// Null here means that no manager has claimed the slot yet, or that the last one has gone.
MobAdsNetwork* MobAdsNetwork::try_instance() {
    if (!g_instance) return nullptr;
    return eng::world().get_as<MobAdsNetwork>(g_instance);
}

MobAdsNetwork& MobAdsNetwork::instance() {
    if (MobAdsNetwork* m = try_instance()) return *m;
    throw eng::MissingError("no MobAdsNetwork instance: the scene that holds the ad manager was not loaded");
}

void MobAdsNetwork::awake() {
    // The first manager to wake claims the slot; its object is kept across loads so that the ads
    // and their counts outlive the scene.
    if (!try_instance()) {
        eng::world().keep_across_loads(game_object());
        g_instance = id();
    } else {
        // A scene loaded again brings a second manager along; the first one stays.
        eng::destroy(game_object());
    }
}

void MobAdsNetwork::start() {
    // A duplicate marked in awake may still get here; it must not report on its ids as if it were
    // the manager in use.
    if (game_object().marked_for_destruction()) return;
    // The checks only report. Of the empty ids, only an empty InterstitialIds list changes what
    // happens later: LoadInterstitial then returns at once.
    if (!instance().initialized) {
        if (!PackageName.empty())
            eng::debug_log("Package Name IS :" + PackageName);
        else
            eng::error_log("Enter a valid package name in inspector view!");
        // The sample unit ids are not built in; say so once instead of failing quietly.
        if (BannerID.empty()) eng::error_log("MobAdsNetwork: BannerID is empty; set the banner ad unit id in the scene");
        if (RewardedVideoId.empty())
            eng::error_log("MobAdsNetwork: RewardedVideoId is empty; set the rewarded ad unit id in the scene");
        if (InterstitialIds.empty())
            eng::error_log("MobAdsNetwork: InterstitialIds is empty; no interstitial will be loaded");
        for (std::size_t i = 0; i < InterstitialIds.size(); ++i)
            if (InterstitialIds[i].empty())
                eng::error_log("MobAdsNetwork: InterstitialIds[" + std::to_string(i) + "] is empty");
    }
    // Replaces whatever the field held, the default of hide included, so a banner that loads is
    // shown unless HideBanner is called after this.
    custumBannerStatus = CustumBannerStatus::show;
}

// Each queued event compares its count when its turn comes, so a handler that replaces an ad also
// silences that ad's events waiting behind it.
void MobAdsNetwork::update() { inbox_->drain(); }

// Only the queue is touched on the SDK's thread; `this` and the slot's count are read when this
// manager drains it. An old ad keeps talking after it is replaced (a dropped rewarded ad fails
// late, a failure queued before a new interstitial is handled after it): those events are not
// about the current ad, and acting on them would unsubscribe it.
std::function<void()> MobAdsNetwork::handed_over(void (MobAdsNetwork::*handler)(), Slot slot) {
    // The count is copied now and compared when the event is drained. If a banner's listener is
    // made at count 1 and loadBanner then raises it to 2, an event still carrying 1 is dropped.
    // Slot::none is never raised and stays at 0, so the initialisation callback always passes.
    return [inbox = inbox_, this, handler, slot, ad = made(slot)] {
        inbox->post([this, handler, slot, ad] {
            if (made(slot) == ad) (this->*handler)();
        });
    };
}

std::function<void(const std::string&)> MobAdsNetwork::handed_over(
    void (MobAdsNetwork::*handler)(const std::string&), Slot slot) {
    return [inbox = inbox_, this, handler, slot, ad = made(slot)](const std::string& message) {
        // The message is copied into the queued call, as the handler runs later, when the SDK's
        // reference may no longer be good.
        inbox->post([this, handler, slot, ad, message] {
            if (made(slot) == ad) (this->*handler)(message);
        });
    };
}

// --- Initialisation ---------------------------------------------------------------------------

void MobAdsNetwork::InitializeAds() {
    // The flag is set by OnInitializationComplete and not here: it stands for the SDK's answer,
    // not for the request.
    if (initialized) return;
    sdk().initialize(handed_over(&MobAdsNetwork::OnInitializationComplete));
}

void MobAdsNetwork::OnInitializationComplete() {
    initialized = true;
    if (intersitialUsed) LoadInterstitial(0);
    if (bannerUsed) loadBanner();
    if (rewardedAdUsed) CreateAndLoadRewardedAd();
    // LoadInterstitial(0) leaves the counter alone, so it is brought into line here. From the
    // default of -1 the next advance would give 0 and load the same unit again.
    interstitialCounter = 0;
    sdk().set_pause_app_during_ads(true);
}

// The npa extra is added unless the stored ConsentSet is exactly 1. The consentSet field plays no
// part in it.
eng::ads::AdRequest MobAdsNetwork::CreateAdRequest() const {
    eng::ads::AdRequest request;
    request.keywords.push_back("game");
    // Read each time: consent can change between two requests.
    if (eng::settings().get("ConsentSet") != 1) request.extras["npa"] = "1";
    return request;
}

// --- Banner -------------------------------------------------------------------------------------

void MobAdsNetwork::loadBanner() {
    ++made(Slot::banner);  // before the listener is made, which keeps this count
    // The listener argument is complete before replace is entered, and load() is called on the new
    // ad only after replace has attached it.
    replace(
        bannerView,
        [this] { return sdk().create_banner(BannerID, eng::ads::AdSize::SmartBanner, eng::ads::AdPosition::Top); },
        {
            .loaded = handed_over(&MobAdsNetwork::HandleAdLoaded, Slot::banner),
            .failed_to_load = handed_over(&MobAdsNetwork::HandleAdFailedToLoad, Slot::banner),
            .opening = handed_over(&MobAdsNetwork::HandleAdOpened, Slot::banner),
            .closed = handed_over(&MobAdsNetwork::HandleAdClosed, Slot::banner),
            .left_application = handed_over(&MobAdsNetwork::HandleAdLeftApplication, Slot::banner),
        })
        .load(CreateAdRequest());
}

void MobAdsNetwork::showBanner() {
    // Recorded first, so that the wish holds even when there is no banner yet: HandleAdLoaded
    // applies it once one has loaded. Before initialisation nothing more happens, as
    // OnInitializationComplete makes the banner itself.
    custumBannerStatus = CustumBannerStatus::show;
    if (bannerView)
        bannerView->show();
    else if (initialized && bannerUsed)
        loadBanner();
}

void MobAdsNetwork::HideBanner() {
    custumBannerStatus = CustumBannerStatus::hide;
    // The banner is hidden but kept, so the next showBanner needs no new load.
    if (bannerView) bannerView->hide();
}

// Going through showBanner cannot start another load here: the event belongs to the current
// banner, so bannerView is set and is simply shown.
void MobAdsNetwork::HandleAdLoaded() {
    // A banner that finishes loading takes the state asked for last.
    if (custumBannerStatus == CustumBannerStatus::hide)
        HideBanner();
    else
        showBanner();
    eng::debug_log("HandleAdLoaded event received");
}

// Unlike the interstitial and the rewarded ad, a banner keeps its listener after a failure, so a
// later report from the same object is still heard.
void MobAdsNetwork::HandleAdFailedToLoad(const std::string& message) {
    eng::debug_log("HandleFailedToReceiveAd event received with message: " + message);
}
void MobAdsNetwork::HandleAdOpened() { eng::debug_log("HandleAdOpened event received"); }
void MobAdsNetwork::HandleAdClosed() { eng::debug_log("HandleAdClosed event received"); }
void MobAdsNetwork::HandleAdLeftApplication() { eng::debug_log("HandleAdLeftApplication event received"); }

// --- Interstitial -------------------------------------------------------------------------------

void MobAdsNetwork::LoadInterstitial(int id) {
    if (InterstitialIds.empty()) return;  // nothing to rotate through
    // An id out of range is not clamped but handed to the rotation: with three units and the
    // counter at 1, LoadInterstitial(7) loads unit 2. The two overloads cannot call each other
    // forever, because the counter only climbs until it is in range or goes back to 0.
    if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
        LoadInterstitial();
        return;
    }
    // A reference is enough, since replace calls the lambda before it returns.
    const std::string& unit = InterstitialIds[static_cast<std::size_t>(id)];
    // Raised before the listener below copies it; otherwise the new ad's own events would look out
    // of date.
    ++made(Slot::interstitial);
    replace(
        interstitial, [&unit] { return sdk().create_interstitial(unit); },
        {
            .loaded = handed_over(&MobAdsNetwork::HandleInterstitialLoaded, Slot::interstitial),
            .failed_to_load = handed_over(&MobAdsNetwork::HandleInterstitialFailedToLoad, Slot::interstitial),
            .opening = handed_over(&MobAdsNetwork::HandleInterstitialOpened, Slot::interstitial),
            .closed = handed_over(&MobAdsNetwork::HandleInterstitialClosed, Slot::interstitial),
            .left_application = handed_over(&MobAdsNetwork::HandleInterstitialLeftApplication, Slot::interstitial),
        })
        .load(CreateAdRequest());
}

void MobAdsNetwork::LoadInterstitial() {
    if (InterstitialIds.empty()) return;
    // With three units and the counter at 0, successive calls load 1, 2 and then, as 3 is past the
    // end, 0 again. With a single unit each call reloads unit 0.
    ++interstitialCounter;
    if (interstitialCounter < static_cast<int>(InterstitialIds.size())) {
        LoadInterstitial(interstitialCounter);
    } else {
        interstitialCounter = 0;
        LoadInterstitial(0);
    }
}

// When no ad is ready this only starts loading the next unit. Nothing is shown once it arrives, as
// HandleInterstitialLoaded just logs; the caller has to ask again.
void MobAdsNetwork::ShowInterstitial() {
    if (interstitial && interstitial->is_loaded())
        interstitial->show();
    else if (eng::internet_reachable() && initialized)
        LoadInterstitial();
}

// Stops new reports from the current ad without raising its count, so events of that ad already in
// the queue are still handled.
void MobAdsNetwork::unsubscribe_interstitial() {
    if (interstitial) interstitial->set_listener({});
}

void MobAdsNetwork::HandleInterstitialLoaded() { eng::debug_log("HandleInterstitialLoaded event received"); }

void MobAdsNetwork::HandleInterstitialFailedToLoad(const std::string& message) {
    eng::debug_log("HandleInterstitialFailedToLoad event received with message: " + message);
    // No new load is started from here; ShowInterstitial does that when it next finds no ad
    // loaded.
    unsubscribe_interstitial();
}

void MobAdsNetwork::HandleInterstitialOpened() { eng::debug_log("HandleInterstitialOpened event received"); }

void MobAdsNetwork::HandleInterstitialClosed() {
    eng::debug_log("HandleInterstitialClosed event received");
    // Must come before LoadInterstitial, which puts the next ad into the same pointer; the other
    // way round, the new ad would lose its listener.
    unsubscribe_interstitial();
    LoadInterstitial();
}

void MobAdsNetwork::HandleInterstitialLeftApplication() {
    eng::debug_log("HandleInterstitialLeftApplication event received");
}

// --- Rewarded -----------------------------------------------------------------------------------

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    // The previous one is dropped, not destroyed; what it still says is no longer heard.
    ++made(Slot::rewarded);
    rewardedAd = sdk().create_rewarded(RewardedVideoId);
    // Attached before load(), so no report can slip by. The reward's content is ignored: OnSuccess
    // takes only the fact that it was earned.
    rewardedAd->set_listener({
        .loaded = handed_over(&MobAdsNetwork::HandleRewardedAdLoaded, Slot::rewarded),
        .failed_to_load = handed_over(&MobAdsNetwork::HandleRewardedAdFailedToLoad, Slot::rewarded),
        .opening = handed_over(&MobAdsNetwork::HandleRewardedAdOpening, Slot::rewarded),
        .failed_to_show = handed_over(&MobAdsNetwork::HandleRewardedAdFailedToShow, Slot::rewarded),
        .earned_reward = [earned = handed_over(&MobAdsNetwork::OnSuccess, Slot::rewarded)](const eng::ads::Reward&) { earned(); },
        .closed = handed_over(&MobAdsNetwork::HandleRewardedAdClosed, Slot::rewarded),
    });
    rewardedAd->load(CreateAdRequest());
}

void MobAdsNetwork::RemoveRewardedEvents() {
    if (rewardedAd) rewardedAd->set_listener({});
}

// Success runs when the SDK reports the reward earned. Fail runs when no ad is ready now or when
// showing it fails; closing an ad calls neither.
void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    // Both are stored before show(), since the handlers read them later, and they take the place
    // of the previous call's pair.
    successAction = std::move(Success);
    failAction = std::move(Fail);
    if (rewardedAd && rewardedAd->is_loaded()) {
        rewardedAd->show();
        return;
    }
    // Read before CreateAndLoadRewardedAd, which sets the pointer and would make the log line
    // below appear even when there had been no ad.
    const bool existed = rewardedAd != nullptr;
    if (eng::internet_reachable() && initialized && rewardedAdUsed) CreateAndLoadRewardedAd();
    // Runs even though a new ad may just have been requested: that one is meant for a later call.
    call(failAction);
    if (existed) eng::debug_log("Rewarded ad is not ready yet");
}

void MobAdsNetwork::OnSuccess() { call(successAction); }

void MobAdsNetwork::HandleRewardedAdLoaded() { eng::debug_log("RewardedAdLoaded event received"); }

void MobAdsNetwork::HandleRewardedAdFailedToLoad(const std::string& message) {
    // The failed ad stays in place without a listener until ShowRewardedAd or another load
    // replaces it.
    RemoveRewardedEvents();
    eng::debug_log("RewardedAdFailedToLoad event received with message: " + message);
}

void MobAdsNetwork::HandleRewardedAdOpening() { eng::debug_log("RewardedAdOpening event received"); }

void MobAdsNetwork::HandleRewardedAdFailedToShow(const std::string& message) {
    // Silences the failed ad while rewardedAd still points to it; after CreateAndLoadRewardedAd it
    // would cut off the new one.
    RemoveRewardedEvents();
    call(failAction);
    CreateAndLoadRewardedAd();
    eng::debug_log("RewardedAdFailedToShow event received with message: " + message);
}

void MobAdsNetwork::HandleRewardedAdClosed() {
    // Same order as after a failed show: first the listener of the ad that has closed, then its
    // replacement, so one is loading before the next request.
    RemoveRewardedEvents();
    CreateAndLoadRewardedAd();
    eng::debug_log("RewardedAdClosed event received");
}

// --- Store --------------------------------------------------------------------------------------

void MobAdsNetwork::RateUs() {
    // Leaving the app is for grown-ups: the store page opens only once the gate is passed.
    eng::open_url_behind_gate(eng::store_details_url(PackageName));
}

}  // namespace game
