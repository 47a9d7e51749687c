/*
 * Runs the game's ad manager against a simulated ad SDK and checks what it requests, shows and
 * logs. A test starts an engine with the manager's scene, initialises the manager, and moves time
 * on with frames so that loads, closes and rewards arrive. The SDK delivers its events on a worker
 * thread, and the manager handles them in its next update, so several tests turn on the gap
 * between the two. Results are read from the simulator's record of requests and shows, its view of
 * what is on screen, and the engine's log.
 */
#include "game/ads/mob_ads_network.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/services_test_kit.hpp"
#include "engine/base/log.hpp"
#include "engine/platform/desktop/ads_overlay.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/services/parental_gate.hpp"

namespace {

using eng::ads::SimMode;
using game::CustumBannerStatus;
using game::MobAdsNetwork;

// Three interstitial ids let a test see the rotation wrap round, and the space in the package name
// shows whether the store address is encoded.
const char* kManagerScene = R"({"objects": [{"name": "AdManager", "components": [{"type": "MobAdsNetwork",
    "BannerID": "sim-banner", "RewardedVideoId": "sim-rewarded", "PackageName": "com.example.play ground",
    "InterstitialIds": ["sim-inter-0", "sim-inter-1", "sim-inter-2"]}]}]})";

class MobAdsNetworkTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        start_with(SimMode::Fill);
    }

    // A fresh engine with the manager's scene on a simulated SDK in `mode`.
    void start_with(SimMode mode, const char* scene = kManagerScene) {
        // Destroying the engine takes the manager with it, so the scene's manager becomes the
        // instance instead of a second copy that destroys itself.
        if (engine_) {
            engine_.reset();
            engine_ = std::make_unique<eng::Engine>(config(), eng::desktop::install());
        }
        // Cleared before the scene loads: lines of an earlier case must not satisfy a check, while
        // those the manager writes at its start must be kept.
        eng::log().clear();
        install_sim(services_test::quick_sim(mode));
        load_camera_scene();
        load_json(scene, "manager.json");
        step();
    }

    // Looked up on each call, because start_with replaces the manager and a kept reference would
    // dangle.
    MobAdsNetwork& manager() { return MobAdsNetwork::instance(); }

    void initialise() {
        manager().InitializeAds();
        // Long enough for initialisation to finish, but with the default load times the ads it
        // requests are still loading, which some tests rely on.
        run_for(0.2);
        ASSERT_TRUE(manager().initialized);
    }

    // The ad unit of every request of one format, in order.
    std::vector<std::string> requested(const std::string& format) {
        std::vector<std::string> units;
        // The local copy keeps the JSON alive while the loop walks through it.
        const nlohmann::json all = record();
        for (const auto& r : all["requests"])
            if (r["format"] == format) units.push_back(r["unit"]);
        return units;
    }
    std::vector<std::string> shown(const std::string& format) {
        std::vector<std::string> units;
        const nlohmann::json all = record();
        for (const auto& r : all["shown"])
            if (r["format"] == format) units.push_back(r["unit"]);
        return units;
    }
    bool logged(const std::string& line) { return count_lines(line) > 0; }
    int count_lines(const std::string& line) {
        int n = 0;
        // Compares whole lines, so an error has to be looked for with its "error: " prefix.
        for (const auto& l : eng::log().lines()) n += l == line ? 1 : 0;
        return n;
    }
};

// The guard is the initialized flag, which is set on completion and not on the call. Two early
// calls therefore both reach the SDK, and each completion loads a banner, an interstitial and a
// rewarded ad.
TEST_F(MobAdsNetworkTest, InitialisesOnceButASecondCallBeforeTheFirstFinishesAsksAgain) {
    manager().InitializeAds();
    manager().InitializeAds();  // the first has not answered yet
    run_for(1);
    EXPECT_EQ(record()["initCalls"], 2);
    EXPECT_TRUE(manager().initialized);
    // Initialising again does not move the rotation on: both completions ask for the first id.
    EXPECT_EQ(manager().interstitialCounter, 0);
    EXPECT_EQ(record()["pauseOnBackground"], true);
    // Both completions loaded everything; the second replaced the first's banner and interstitial.
    EXPECT_EQ(requested("banner"), (std::vector<std::string>{"sim-banner", "sim-banner"}));
    EXPECT_EQ(requested("interstitial"), (std::vector<std::string>{"sim-inter-0", "sim-inter-0"}));
    EXPECT_EQ(requested("rewarded").size(), 2u);
    EXPECT_EQ(record()["visibleBanners"], 1);

    // Now the flag is set, so a third call neither asks the SDK nor loads anything.
    manager().InitializeAds();
    run_for(1);
    EXPECT_EQ(record()["initCalls"], 2);
    EXPECT_EQ(requested("banner").size(), 2u);
}

TEST_F(MobAdsNetworkTest, ABannerThatFinishesLoadingTakesTheStateAskedForLast) {
    struct Case {
        const char* name;
        // Calls made on the manager in this order; the last one decides the banner's state.
        std::vector<void (MobAdsNetwork::*)()> asks;
        bool before_init;
        const char* banner;
    };
    const Case cases[] = {
        {"nothing asked: shown from the start", {}, false, "shown"},
        {"hide while loading wins", {&MobAdsNetwork::HideBanner}, false, "hidden"},
        {"hide, then show", {&MobAdsNetwork::HideBanner, &MobAdsNetwork::showBanner}, false, "shown"},
        {"show, then hide", {&MobAdsNetwork::showBanner, &MobAdsNetwork::HideBanner}, false, "hidden"},
        {"hide before initialisation", {&MobAdsNetwork::HideBanner}, true, "hidden"},
    };
    for (const Case& c : cases) {
        start_with(SimMode::Fill);
        if (c.before_init)
            for (auto ask : c.asks) (manager().*ask)();
        manager().InitializeAds();
        run_for(0.2);
        // Makes sure the calls below fall within the load; once the banner is up they would test
        // something else.
        ASSERT_EQ(record()["banner"], "loading") << c.name;
        if (!c.before_init)
            for (auto ask : c.asks) (manager().*ask)();
        bool ever_visible = false;
        // Looks at each frame, not just the last, so a banner that flashes up before it is hidden
        // fails the case.
        for (int i = 0; i < 60; ++i) {
            step();
            ever_visible = ever_visible || sim().view().banner_visible;
        }
        EXPECT_EQ(record()["banner"], c.banner) << c.name;
        EXPECT_EQ(ever_visible, std::string(c.banner) == "shown") << c.name;
        EXPECT_TRUE(logged("HandleAdLoaded event received")) << c.name;
        // Calling showBanner while a banner is loading must not request another one.
        EXPECT_EQ(requested("banner").size(), 1u) << c.name;
    }
}

TEST_F(MobAdsNetworkTest, ShowBannerLoadsOneWhenThereIsNoneYetAfterInitialisation) {
    MobAdsNetwork& m = manager();
    // With bannerUsed off, initialisation skips the banner. Once it is on again, showBanner finds
    // no banner and loads one itself.
    m.bannerUsed = false;
    m.showBanner();  // not initialised: only remembered
    initialise();
    EXPECT_TRUE(requested("banner").empty());
    m.bannerUsed = true;
    m.showBanner();
    run_for(0.5);
    EXPECT_EQ(record()["banner"], "shown");
}

// Initialisation loads id 0, and each close loads the next: 1, then 2, then 0 again. That makes
// four requests for three shows and leaves the counter at 0.
TEST_F(MobAdsNetworkTest, InterstitialIdsRotateAndComeBackToTheFirstAfterThreeCloses) {
    initialise();
    run_for(0.5);
    EXPECT_EQ(requested("interstitial"), std::vector<std::string>{"sim-inter-0"});
    for (int i = 0; i < 3; ++i) {
        manager().ShowInterstitial();
        step();
        ASSERT_TRUE(sim().view().interstitial_showing) << i;
        tap_rect(eng::ads::AdsOverlay::kClose);  // a real press on the close button
        // Gives the ad requested by the close time to load, or the next show would have nothing to
        // display.
        run_for(0.5);
    }
    EXPECT_EQ(shown("interstitial"), (std::vector<std::string>{"sim-inter-0", "sim-inter-1", "sim-inter-2"}));
    EXPECT_EQ(requested("interstitial"),
              (std::vector<std::string>{"sim-inter-0", "sim-inter-1", "sim-inter-2", "sim-inter-0"}));
    EXPECT_EQ(manager().interstitialCounter, 0);
    EXPECT_EQ(game_presses(), 0);
}

TEST_F(MobAdsNetworkTest, AFailedInterstitialIsLeftUntilTheNextShowLoadsTheNextId) {
    start_with(SimMode::Fail);
    initialise();
    run_for(1);
    EXPECT_EQ(requested("interstitial").size(), 1u);  // no retry on its own
    manager().ShowInterstitial();
    // The new request goes out within the call itself, before any frame, and the show that caused
    // it displays nothing.
    EXPECT_EQ(requested("interstitial"), (std::vector<std::string>{"sim-inter-0", "sim-inter-1"}));
    EXPECT_TRUE(shown("interstitial").empty());
}

TEST_F(MobAdsNetworkTest, WithoutInterstitialIdsNoInterstitialIsEverLoaded) {
    // With an empty list, initialisation, a show and even a load by index must all pass without a
    // request. The banner request at the end proves that initialisation did run.
    manager().InterstitialIds.clear();
    initialise();
    manager().ShowInterstitial();
    manager().LoadInterstitial(2);
    run_for(1);
    EXPECT_TRUE(requested("interstitial").empty());
    EXPECT_EQ(requested("banner").size(), 1u);
}

TEST_F(MobAdsNetworkTest, ShowRewardedAdWithNothingLoadedFailsAtOnceAndLoadsAnew) {
    int successes = 0, failures = 0;
    // All three shows add to the same two counters, so the totals also reveal an outcome reported
    // twice.
    auto show = [&] { manager().ShowRewardedAd([&] { ++successes; }, [&] { ++failures; }); };

    show();  // not initialised: fails, loads nothing, and there was no ad to be "not ready"
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(requested("rewarded").empty());
    EXPECT_FALSE(logged("Rewarded ad is not ready yet"));

    manager().InitializeAds();
    run_for(0.2);  // initialised; the first rewarded ad is still loading
    ASSERT_EQ(requested("rewarded").size(), 1u);
    show();
    EXPECT_EQ(failures, 2);  // at once, before any frame
    EXPECT_EQ(requested("rewarded").size(), 2u);
    EXPECT_TRUE(logged("Rewarded ad is not ready yet"));

    run_for(0.5);
    show();
    // Lets the ad play to its end, give the reward and close; the close is what makes the third
    // request.
    run_for(6);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(requested("rewarded").size(), 3u);  // loaded again after the close
}

// Show is tapped while the first rewarded ad still loads: a second one is made, and the first,
// dropped but still listening, fails later. Its failure must leave the second one alone.
TEST_F(MobAdsNetworkTest, ALateFailureOfADroppedRewardedAdLeavesTheCurrentOneListening) {
    using eng::ads::AdFormat;
    using eng::ads::SimLoad;
    struct Case {
        const char* name;
        SimLoad first, second;
    };
    // Seconds run from each ad's own request, and the second request follows the first by 0.2
    // seconds at most. In the first case the old ad fails at 0.4 and the new one loads at 0.6 or
    // later. In the second the new one loads by about 0.5, well before the old one fails at 1.0.
    const Case cases[] = {
        {"the old one fails before the new one loads", {.fills = false, .seconds = 0.4}, {.fills = true, .seconds = 0.6}},
        {"the new one loads before the old one fails", {.fills = false, .seconds = 1.0}, {.fills = true, .seconds = 0.3}},
    };
    for (const Case& c : cases) {
        start_with(SimMode::Fill);
        // Scripted before initialisation, since that already requests the first ad. The entries
        // are used in the order of the requests.
        sim().script_loads(AdFormat::Rewarded, {c.first, c.second});
        initialise();
        ASSERT_EQ(requested("rewarded").size(), 1u) << c.name;
        int successes = 0, failures = 0;
        manager().ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
        ASSERT_EQ(requested("rewarded").size(), 2u) << c.name;
        // Outlasts the slowest scripted load, so both ads have answered before the log is read.
        run_for(1.5);
        EXPECT_TRUE(logged("RewardedAdLoaded event received")) << c.name;
        // The failure of the dropped ad must not be logged, let alone clear the ad that took its
        // place.
        EXPECT_EQ(count_lines("RewardedAdFailedToLoad event received with message: No fill: the request was fine "
                              "but no ad was available"),
                  0)
            << c.name << ": the dropped ad is not the manager's any more";

        manager().ShowRewardedAd([&] { ++successes; }, [&] { ++failures; });
        run_for(6);
        EXPECT_EQ(successes, 1) << c.name;
        EXPECT_EQ(failures, 1) << c.name << ": only the first, not-ready show";
        EXPECT_TRUE(logged("RewardedAdClosed event received")) << c.name;
        EXPECT_EQ(requested("rewarded").size(), 3u) << c.name << ": loaded again after the close";
    }
}

// An interstitial's failure is handled in the manager's next update. A ShowInterstitial that
// comes between the delivery and the handling makes a new ad, whose events must still arrive.
TEST_F(MobAdsNetworkTest, ALateFailureOfAReplacedInterstitialLeavesTheNewOneListening) {
    using eng::ads::AdFormat;
    const std::string failed = "HandleInterstitialFailedToLoad event received with message: No fill: the request was "
                               "fine but no ad was available";
    // Runs both orders: the new ad is made either while the old failure still waits to be handled,
    // or after it was handled.
    for (const bool handled_first : {false, true}) {
        const char* name = handled_first ? "failure handled, then show" : "show, then the failure is handled";
        start_with(SimMode::Fill);
        sim().script_loads(AdFormat::Interstitial, {{.fills = false}});
        initialise();
        // Moves the SDK's clock on without running a frame, so the failure is delivered while the
        // manager has had no update to handle it.
        sim().advance_to(engine().time().real_time + 0.5);  // delivered between two frames
        ASSERT_EQ(record()["interstitial"], "failed") << name;
        ASSERT_EQ(count_lines(failed), 0) << name << ": delivered, not yet handled";
        if (handled_first) {
            step();
            ASSERT_EQ(count_lines(failed), 1) << name;
        }
        manager().ShowInterstitial();  // the next id
        run_for(1.0);  // the SDK's clock ran ahead above
        // A failure still waiting when its ad was replaced is dropped for good; one handled before
        // the replacement stays logged once.
        EXPECT_EQ(count_lines(failed), handled_first ? 1 : 0) << name;
        EXPECT_TRUE(logged("HandleInterstitialLoaded event received")) << name;

        // The previous call found a failed ad and only loaded a new one; this call is the one that
        // displays it.
        manager().ShowInterstitial();
        run_for(0.2);
        ASSERT_TRUE(sim().close_interstitial()) << name;
        run_for(0.5);
        EXPECT_TRUE(logged("HandleInterstitialClosed event received")) << name;
        EXPECT_EQ(requested("interstitial"), (std::vector<std::string>{"sim-inter-0", "sim-inter-1", "sim-inter-2"}))
            << name << ": closing it loads the next id";
    }
}

TEST_F(MobAdsNetworkTest, NonPersonalisedUnlessConsentSetIsOneWhenTheRequestIsBuilt) {
    initialise();
    // The value 1 comes twice, with others between, to show that the setting is read for each
    // request and not remembered from the first.
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {2, true}, {-1, true}, {1, false}};
    for (auto [consent, npa] : cases) {
        engine().settings().set("ConsentSet", consent);
        // The request is recorded during the call, so the last entry is this one and no frame is
        // needed.
        manager().loadBanner();
        const auto last = record()["requests"].back();
        EXPECT_EQ(last["keywords"], nlohmann::json::array({"game"})) << consent;
        // With consent the npa key is left out altogether, not sent with another value.
        const nlohmann::json want = npa ? nlohmann::json::parse(R"({"npa": "1"})") : nlohmann::json::object();
        EXPECT_EQ(last["extras"], want) << consent;
    }
}

TEST_F(MobAdsNetworkTest, EveryHandlerWritesItsLine) {
    const std::string no_fill = "No fill: the request was fine but no ad was available";
    struct Case {
        const char* name;
        SimMode mode;
        std::function<void()> act;
        std::vector<std::string> lines;
    };
    // The actions run after start_with has built a new engine, so they reach the manager and the
    // simulator through the fixture at that time instead of capturing them here.
    const std::vector<Case> cases = {
        {"loads", SimMode::Fill, [] {},
         {"HandleInterstitialLoaded event received", "HandleAdLoaded event received",
          "RewardedAdLoaded event received"}},
        {"load failures", SimMode::Fail, [] {},
         {"HandleInterstitialFailedToLoad event received with message: " + no_fill,
          "HandleFailedToReceiveAd event received with message: " + no_fill,
          "RewardedAdFailedToLoad event received with message: " + no_fill}},
        {"banner tapped", SimMode::Fill, [this] { ASSERT_TRUE(sim().click(eng::ads::AdFormat::Banner)); },
         {"HandleAdOpened event received", "HandleAdLeftApplication event received", "HandleAdClosed event received"}},
        {"interstitial", SimMode::Fill,
         [this] {
             manager().ShowInterstitial();
             // Frames between the show, the click and the close let the manager handle each event
             // before the next one is caused.
             run_for(0.2);
             ASSERT_TRUE(sim().click(eng::ads::AdFormat::Interstitial));
             run_for(0.2);
             ASSERT_TRUE(sim().close_interstitial());
         },
         {"HandleInterstitialOpened event received", "HandleInterstitialLeftApplication event received",
          "HandleInterstitialClosed event received"}},
        {"rewarded watched", SimMode::Fill, [this] { manager().ShowRewardedAd({}, {}); },
         {"RewardedAdOpening event received", "RewardedAdClosed event received"}},
        {"rewarded fails to show", SimMode::Fill,
         [this] {
             // Has to be set before the show it is meant to spoil.
             sim().fail_next_show("Ad expired");
             manager().ShowRewardedAd({}, {});
         },
         {"RewardedAdFailedToShow event received with message: Ad expired"}},
    };
    for (const Case& c : cases) {
        start_with(c.mode);
        initialise();
        run_for(0.5);
        c.act();
        // Covers the longest action, a rewarded ad that plays to its end and closes.
        run_for(6);
        // Each line once, in the order the events happened.
        std::size_t at = 0;
        // The search only moves forward. Other lines may stand between the wanted ones, but a line
        // found only before the previous match counts as missing.
        const auto& lines = eng::log().lines();
        for (const std::string& want : c.lines) {
            while (at < lines.size() && lines[at] != want) ++at;
            EXPECT_LT(at, lines.size()) << c.name << ": no \"" << want << "\" in order";
        }
    }
}

TEST_F(MobAdsNetworkTest, StartNamesThePackageOrAsksForOne) {
    EXPECT_TRUE(logged("Package Name IS :com.example.play ground"));
    // A manager with no fields set reports both the missing package name and the missing banner
    // id, and its banner status starts as show.
    start_with(SimMode::Fill, R"({"objects": [{"name": "AdManager", "components": [{"type": "MobAdsNetwork"}]}]})");
    EXPECT_TRUE(logged("error: Enter a valid package name in inspector view!"));
    EXPECT_TRUE(logged("error: MobAdsNetwork: BannerID is empty; set the banner ad unit id in the scene"));
    EXPECT_EQ(manager().custumBannerStatus, CustumBannerStatus::show);
}

TEST_F(MobAdsNetworkTest, SdkCallbacksRunOnTheMainThreadOnlyWhenTheManagerUpdates) {
    const std::thread::id main = std::this_thread::get_id();
    ASSERT_NE(sim().worker_thread(), main);
    initialise();
    run_for(0.5);

    std::vector<std::thread::id> outcome_threads;
    // The callback notes the thread it runs on, so the list shows both whether it ran and where.
    manager().ShowRewardedAd([&] { outcome_threads.push_back(std::this_thread::get_id()); }, {});
    // The worker delivers the reward and the close now, but the manager only hears of them in its
    // next update: until then nothing of the handlers has happened.
    sim().advance_to(engine().time().real_time + 6);
    // Nothing is left for the worker to deliver, so the empty list below means the manager has not
    // handled the events, not that they are still to come.
    EXPECT_EQ(sim().pending(), 0u);
    EXPECT_TRUE(outcome_threads.empty());
    EXPECT_FALSE(logged("RewardedAdClosed event received"));
    step();
    EXPECT_EQ(outcome_threads, std::vector<std::thread::id>{main});
    EXPECT_TRUE(logged("RewardedAdClosed event received"));

    sim().fail_next_show("Ad expired");
    run_for(0.5);
    manager().ShowRewardedAd({}, [&] { outcome_threads.push_back(std::this_thread::get_id()); });
    run_for(0.5);
    // The failure callback must come on the main thread as well, which adds the second id.
    EXPECT_EQ(outcome_threads, (std::vector<std::thread::id>{main, main}));
}

TEST_F(MobAdsNetworkTest, OfflineLoadsFailAndShowsLoadNothingUntilTheNetworkIsBack) {
    // Set before initialisation so that the very first loads fail. Initialisation itself still
    // completes offline.
    eng::desktop::platform().set_offline(true);
    initialise();
    run_for(1);
    EXPECT_TRUE(logged("HandleInterstitialFailedToLoad event received with message: Network error: the internet is "
                       "unreachable"));
    const auto before = record()["requests"].size();
    int failures = 0;
    manager().ShowInterstitial();
    manager().ShowRewardedAd({}, [&] { ++failures; });
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(logged("Rewarded ad is not ready yet"));
    // Offline, neither show makes a request, and the rotation stands still too: the first show
    // back online asks for id 1, not 2.
    EXPECT_EQ(record()["requests"].size(), before);

    eng::desktop::platform().set_offline(false);
    manager().ShowInterstitial();
    run_for(0.5);
    EXPECT_EQ(requested("interstitial"), (std::vector<std::string>{"sim-inter-0", "sim-inter-1"}));
    EXPECT_TRUE(logged("HandleInterstitialLoaded event received"));
}

TEST_F(MobAdsNetworkTest, TheFirstManagerIsKeptAndASecondCopyDestroysItself) {
    MobAdsNetwork* first = &manager();
    // Marks the first manager. The scene loaded below brings a different package name, so the mark
    // would be lost if the second copy took over.
    first->PackageName = "kept";
    // The manager survives the unloading of its scene, so loading that scene again brings a second
    // copy into the world.
    engine().unload_scene();
    ASSERT_EQ(MobAdsNetwork::try_instance(), first);
    load_json(kManagerScene, "again.json");
    // The extra copy must be gone after this step, before the managers are counted.
    step();
    EXPECT_EQ(MobAdsNetwork::try_instance(), first);
    EXPECT_EQ(manager().PackageName, "kept");
    int managers = 0;
    world().for_each([&](eng::GameObject& o) { managers += o.try_get<MobAdsNetwork>() ? 1 : 0; });
    EXPECT_EQ(managers, 1);
}

// An engine without a scene has no manager: try_instance answers null, while instance throws,
// which stops the caller before it can use one.
TEST_F(MobAdsNetworkTest, NoManagerMeansTheCallersStepEnds) {
    engine_.reset();
    engine_ = std::make_unique<eng::Engine>(config(), eng::desktop::install());
    EXPECT_EQ(MobAdsNetwork::try_instance(), nullptr);
    EXPECT_THROW((void)MobAdsNetwork::instance(), eng::MissingError);
}

TEST_F(MobAdsNetworkTest, RateUsOpensTheStorePageOnlyPastTheParentalGate) {
    // This only opens the gate. The address is opened by the last right digit, with the space in
    // the package name written as %20.
    manager().RateUs();
    eng::ParentalGate& gate = eng::services().gate();
    ASSERT_TRUE(gate.is_open());
    EXPECT_TRUE(engine().screen().opened_urls.empty());
    for (char d : std::to_string(gate.question().answer())) (void)gate.press_digit(d - '0');
    EXPECT_EQ(engine().screen().opened_urls,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.play%20ground"});
}

}  // namespace
