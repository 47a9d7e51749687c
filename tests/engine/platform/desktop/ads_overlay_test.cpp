/*
 * Runs desktop ads through a whole engine, from the service host down to the presses that reach
 * the game. The ad tests create an ad from the services, load it, let simulated time pass so the
 * SDK can answer, show it, then compare what the simulated SDK says is on screen with how many
 * presses the game counted. Frames have to run between these steps, because answers arrive with
 * time and the overlay takes its place in a frame. The last two tests cover being offline, set
 * while running and set through the start options.
 */
#include <gtest/gtest.h>

#include "engine/platform/desktop/ads_overlay.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/services/reachability.hpp"
#include "engine/tween/tween.hpp"
#include "support/services_test_kit.hpp"

namespace {

using eng::ads::AdsOverlay;
using services_test::ServicesTest;

class AdsOverlayTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        load_camera_scene();
        install_sim();
    }
    // An interstitial loaded and shown straight through the SDK, as the ad manager would.
    std::unique_ptr<eng::ads::InterstitialAd> show_interstitial() {
        auto ad = eng::services().ads().create_interstitial("inter-x");
        ad->load({});
        // The load answers only as time passes, and show() on an interstitial that is still
        // loading is ignored, so this wait has to come before the show.
        run_for(0.5);
        ad->show();
        step();  // the overlay takes its place over the game
        return ad;
    }
};

TEST_F(AdsOverlayTest, ServicesLiveOnOneKeptObjectAndConfigureTheSdkForChildren) {
    eng::ServiceHost& host = eng::services();
    EXPECT_EQ(&eng::services(), &host);
    // The host must survive the scene going away: its address is compared again after the unload,
    // so a host rebuilt elsewhere would fail too.
    engine().unload_scene();
    EXPECT_EQ(&eng::services(), &host);
    EXPECT_EQ(obj("Services").try_get<eng::ServiceHost>(), &host);
    EXPECT_EQ(record()["childDirected"], true);
    EXPECT_EQ(record()["rating"], "G");
}

TEST_F(AdsOverlayTest, CloseButtonTakesARealTapAndTheGameUnderneathGetsNothing) {
    auto ad = show_interstitial();
    ASSERT_TRUE(sim().view().interstitial_showing);

    tap({0.5f, 0.5f});  // the ad's own face: swallowed
    EXPECT_TRUE(sim().view().interstitial_showing);
    EXPECT_EQ(game_presses(), 0);

    // The tap that closes the ad must not fall through to the game either, so the press count is
    // still 0 afterwards.
    tap_rect(AdsOverlay::kClose);
    EXPECT_FALSE(sim().view().interstitial_showing);
    EXPECT_EQ(game_presses(), 0);

    tap({0.5f, 0.5f});  // gone: the game has its screen back
    EXPECT_EQ(game_presses(), 1);
}

// Leaves by the close button before the countdown ends, which must report closed without granting
// the reward.
TEST_F(AdsOverlayTest, RewardedPanelSkipsFromItsButtonAndBlocksTheGameWhileItCounts) {
    auto ad = eng::services().ads().create_rewarded("rew-x");
    bool rewarded = false, closed = false;
    ad->set_listener({.earned_reward = [&](const eng::ads::Reward&) { rewarded = true; },
                      .closed = [&] { closed = true; }});
    ad->load({});
    run_for(0.5);
    ad->show();
    step();
    tap({0.3f, 0.8f});
    EXPECT_EQ(game_presses(), 0);
    tap_rect(AdsOverlay::kClose);
    // The listener hears of the close only once time moves on, so closed is checked after a short
    // run and not right after the tap.
    run_for(0.2);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(sim().view().rewarded_showing);
}

TEST_F(AdsOverlayTest, AFullScreenAdStopsTheGameClockUntilItClosesWhileItsOwnCountdownRuns) {
    struct Case {
        const char* format;
        bool rewarded;
    };
    for (const Case c : {Case{"interstitial", false}, Case{"rewarded", true}}) {
        SCOPED_TRACE(c.format);
        eng::GameObject& mover = obj("GameButton");
        // Both cases use the same object, so it goes back to the origin before its new tween
        // starts.
        mover.transform().set_position({0, 0, 0});
        (void)eng::tween::move_to(mover, {.to = {.x = 10.0f}, .time = 10.0f});
        std::unique_ptr<eng::ads::InterstitialAd> inter;
        std::unique_ptr<eng::ads::RewardedAd> rewarded;
        if (c.rewarded) {
            rewarded = eng::services().ads().create_rewarded("rew-x");
            rewarded->load({});
            run_for(0.5);
            rewarded->show();
            // Two frames here match the other branch, where show_interstitial() steps once and the
            // next line steps again. The baselines below are thus taken with the ad already over
            // the game.
            step(2);
        } else {
            inter = show_interstitial();
            step();
        }
        const double game_time = engine().time().time;
        const float x = mover.transform().position().x;
        const double countdown = sim().view().rewarded_seconds_left;
        run_for(2.0);
        // Exact equality is meant: two seconds of frames must add nothing to game time, not merely
        // little.
        EXPECT_EQ(engine().time().time, game_time) << "game time stands still";
        EXPECT_EQ(mover.transform().position().x, x) << "so does a tween";
        // Two seconds have run, so about 2 should be gone from the countdown; asking for more than
        // 1.5 leaves room for frame steps.
        if (c.rewarded) EXPECT_LT(sim().view().rewarded_seconds_left, countdown - 1.5) << "the ad's own countdown runs";

        ASSERT_TRUE(c.rewarded ? sim().close_rewarded() : sim().close_interstitial());
        // The tween covers 10 units in 10 seconds, about one per second, so one second after the
        // close both the clock and x must have gained more than 0.9.
        run_for(1.0);
        EXPECT_GT(engine().time().time, game_time + 0.9) << "the clock goes on after the close";
        EXPECT_GT(mover.transform().position().x, x + 0.9f) << "and the tween with it";
    }
}

TEST_F(AdsOverlayTest, BannerStripTakesOnlyThePressesOnTheStrip) {
    auto banner = eng::services().ads().create_banner("b", eng::ads::AdSize::SmartBanner, eng::ads::AdPosition::Top);
    banner->load({});
    // show() is asked before the load has answered; the banner appears once it arrives, within the
    // half second below.
    banner->show();
    run_for(0.5);
    ASSERT_TRUE(sim().view().banner_visible);
    tap_rect(AdsOverlay::kBanner);
    EXPECT_EQ(game_presses(), 0);
    tap({0.5f, 0.5f});
    EXPECT_EQ(game_presses(), 1);
}

TEST_F(AdsOverlayTest, DriverCanCloseTheInterstitialWithoutATap) {
    auto ad = show_interstitial();
    // The result says whether there was an ad to close, which is why the second call returns
    // false.
    EXPECT_TRUE(sim().close_interstitial());
    EXPECT_FALSE(sim().close_interstitial());  // nothing left to close
    step();
    tap({0.5f, 0.5f});
    EXPECT_EQ(game_presses(), 1);
}

TEST_F(AdsOverlayTest, OfflineIsReachabilityAndTheSdkTogether) {
    EXPECT_TRUE(eng::internet_reachable());
    // One switch has to reach both sides: the reachability query right after it, and the ad SDK,
    // whose load then fails with a network error.
    eng::desktop::platform().set_offline(true);
    EXPECT_EQ(eng::internet_reachability(), eng::Reachability::NotReachable);
    std::string failure;
    auto ad = eng::services().ads().create_interstitial("i");
    ad->set_listener({.failed_to_load = [&](const std::string& m) { failure = m; }});
    ad->load({});
    run_for(0.5);
    EXPECT_EQ(failure, "Network error: the internet is unreachable");
    EXPECT_EQ(record()["offline"], true);
}

class OfflineConfigTest : public ServicesTest {
protected:
    // No simulated SDK is installed by this fixture, so the one under test is the default that the
    // platform builds from these options.
    eng::desktop::DesktopOptions platform_options() override { return {.ads_mode = "none", .offline = true}; }
};

TEST_F(OfflineConfigTest, CommandLineConfigReachesTheDefaultSdk) {
    EXPECT_FALSE(eng::internet_reachable());
    ASSERT_NE(eng::desktop::simulated_ads(), nullptr);
    bool heard = false;
    eng::services().ads().initialize([&] { heard = true; });
    run_for(5);
    EXPECT_FALSE(heard);  // "none": the SDK never answers
    EXPECT_EQ(record()["offline"], true);
    // The call is counted even though its callback is never heard, and 1 shows that nothing else
    // had initialised the SDK.
    EXPECT_EQ(record()["initCalls"], 1);
}

}  // namespace
