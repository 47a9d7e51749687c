/*
 * Checks who gets a tap while ads of the simulated SDK are on screen: the ad or the game
 * underneath. A typical test loads an ad, runs time on, shows it, steps a frame so that the
 * overlay is in place, then taps and compares the game's running count of presses. The remaining
 * tests cover the service host that outlives a scene, closing an ad from code, and the offline
 * state as the game and the SDK see it.
 */
#include <gtest/gtest.h>

#include "engine/platform/desktop/ads_overlay.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/services/reachability.hpp"
#include "services_test_kit.hpp"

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
        // Loading is given half a second to finish before the ad is shown.
        run_for(0.5);
        ad->show();
        step();  // the overlay takes its place over the game
        return ad;
    }
};

TEST_F(AdsOverlayTest, ServicesLiveOnOneKeptObjectAndConfigureTheSdkForChildren) {
    eng::ServiceHost& host = eng::services();
    EXPECT_EQ(&eng::services(), &host);
    // The host must outlive the scene: afterwards it has the same address and is still found on
    // its object.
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

    tap_rect(AdsOverlay::kClose);
    EXPECT_FALSE(sim().view().interstitial_showing);
    // The tap that closes the ad is used up by it, so it does not also press what the ad was
    // covering.
    EXPECT_EQ(game_presses(), 0);

    tap({0.5f, 0.5f});  // gone: the game has its screen back
    // The count runs over the whole test, so 1 means that neither of the two earlier taps got
    // through.
    EXPECT_EQ(game_presses(), 1);
}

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
    // Time runs on before the flags are read, so a callback that comes a few frames later is still
    // seen.
    run_for(0.2);
    EXPECT_TRUE(closed);
    // Closing early reports closed without earned_reward, so a skipped ad pays nothing.
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(sim().view().rewarded_showing);
}

TEST_F(AdsOverlayTest, BannerStripTakesOnlyThePressesOnTheStrip) {
    auto banner = eng::services().ads().create_banner("b", eng::ads::AdSize::SmartBanner, eng::ads::AdPosition::Top);
    banner->load({});
    banner->show();
    run_for(0.5);
    ASSERT_TRUE(sim().view().banner_visible);
    tap_rect(AdsOverlay::kBanner);
    EXPECT_EQ(game_presses(), 0);
    // The banner is still up here; unlike a full-screen ad it leaves the middle of the screen to
    // the game.
    tap({0.5f, 0.5f});
    EXPECT_EQ(game_presses(), 1);
}

TEST_F(AdsOverlayTest, DriverCanCloseTheInterstitialWithoutATap) {
    auto ad = show_interstitial();
    EXPECT_TRUE(sim().close_interstitial());
    EXPECT_FALSE(sim().close_interstitial());  // nothing left to close
    // One frame passes before the tap, so the overlay can follow the change made behind its back.
    step();
    tap({0.5f, 0.5f});
    EXPECT_EQ(game_presses(), 1);
}

TEST_F(AdsOverlayTest, OfflineIsReachabilityAndTheSdkTogether) {
    EXPECT_TRUE(eng::internet_reachable());
    // One switch must reach both sides: the game's own reachability check and the SDK, whose load
    // then fails with a network error.
    eng::desktop::platform().set_offline(true);
    EXPECT_EQ(eng::internet_reachability(), eng::Reachability::NotReachable);
    std::string failure;
    auto ad = eng::services().ads().create_interstitial("i");
    // Set before the load, so the failure cannot arrive unheard.
    ad->set_listener({.failed_to_load = [&](const std::string& m) { failure = m; }});
    ad->load({});
    run_for(0.5);
    EXPECT_EQ(failure, "Network error: the internet is unreachable");
    EXPECT_EQ(record()["offline"], true);
}

// Leaves out install_sim, so the SDK under test is the one the platform makes from these options.
class OfflineConfigTest : public ServicesTest {
protected:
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
    // Shows that the request did reach the SDK, which tells an SDK that stays silent from a call
    // that was never made.
    EXPECT_EQ(record()["initCalls"], 1);
}

}  // namespace
