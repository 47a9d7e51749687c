/*
 * Plays a small scene, an ad manager and a panel with two text labels, and drives the panel by
 * sending it method names. The ads are simulated, so a test waits for an outcome by running
 * frames. What came of it is then read from the labels, the panel's counters, the simulator's
 * record or the log.
 */
#include "game/test_scenes/ads_calling_script.hpp"

#include <gtest/gtest.h>

#include "support/services_test_kit.hpp"
#include "engine/render/text.hpp"
#include "game/ads/mob_ads_network.hpp"

namespace {

class AdsCallingScriptTest : public services_test::ServicesTest {
protected:
    // The simulator goes in before the scene is built, and the step gives the new components a
    // first frame before a test presses anything.
    void SetUp() override {
        ServicesTest::SetUp();
        install_sim();
        load_json(R"({"objects": [
          {"name": "AdManager", "components": [{"type": "MobAdsNetwork", "BannerID": "sim-banner",
            "RewardedVideoId": "sim-rewarded", "PackageName": "p", "InterstitialIds": ["sim-inter"]}]},
          {"name": "Panel", "components": [{"type": "AdsCallingScript", "successCount": "Panel/Ok",
            "failCOunt": "Panel/Fail"}],
           "children": [{"name": "Ok", "components": [{"type": "Text", "text": "-"}]},
                        {"name": "Fail", "components": [{"type": "Text", "text": "-"}]}]}]})");
        step();
    }
    std::string label(const std::string& path) { return obj(path).get<eng::Text>().text; }
    void press(const char* method) { obj("Panel").send(method); }
};

TEST_F(AdsCallingScriptTest, ButtonsDriveTheManagerAndTheLabelsCountOutcomes) {
    press("ShowRewardedAd");  // before anything loaded: a failure at once
    EXPECT_EQ(label("Panel/Fail"), "1");
    press("InitializeAds");
    EXPECT_EQ(label("Panel/Ok"), "0");
    EXPECT_EQ(label("Panel/Fail"), "0");  // the labels restart, the counter does not
    run_for(0.6);
    press("HideBanner");
    EXPECT_EQ(record()["banner"], "hidden");
    press("ShowBanner");
    EXPECT_EQ(record()["banner"], "shown");
    press("ShowIntersitial");
    EXPECT_EQ(record()["interstitial"], "showing");
    ASSERT_TRUE(sim().close_interstitial());
    run_for(0.5);

    press("ShowRewardedAd");
    run_for(6);
    auto& panel = obj("Panel").get<game::AdsCallingScript>();
    EXPECT_EQ(panel.success, 1);
    EXPECT_EQ(panel.fails, 1);
    EXPECT_EQ(label("Panel/Ok"), "1");
    press("ShowRewardedAd");
    run_for(6);
    EXPECT_EQ(label("Panel/Ok"), "2");
}

// The panel goes between the request and its outcome. The log line shows that the ad did run to
// its close; without that check the test would also pass if no outcome came. rfind from position 0
// matches only at the start of a line, so "error:" further along does not count.
TEST_F(AdsCallingScriptTest, AnOutcomeAfterThePanelIsGoneIsDropped) {
    press("InitializeAds");
    run_for(0.6);
    press("ShowRewardedAd");
    eng::destroy(obj("Panel"));
    run_for(6);  // the reward comes; nobody is left to count it, and nothing breaks
    EXPECT_TRUE(eng::log().contains("RewardedAdClosed event received"));
    for (const auto& line : eng::log().lines()) EXPECT_EQ(line.rfind("error:", 0), std::string::npos) << line;
}

}  // namespace
