// The back key closes what lies on top of the game first, as an Android user expects: the parental
// gate, the rate prompt, a full-screen ad. Only when nothing is on top does the game get the key.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/camera.hpp"
#include "engine/platform/desktop/ads_overlay.hpp"
#include "engine/services/parental_gate.hpp"
#include "engine/services/rate_popup.hpp"
#include "support/services_test_kit.hpp"

namespace {

using services_test::ServicesTest;

// Counts the frames in which the game saw the back key.
class BackProbe : public eng::Component {
public:
    int seen = 0;
    void update() override {
        if (eng::input().back_pressed()) ++seen;
    }
};

class BackKeyTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        load_camera_scene();
        install_sim();
        probe_ = obj("GameButton").add<BackProbe>().id();
        step();  // the panels make their targets and take their place
    }
    void back() {
        engine().input().queue({eng::InputEvent::Type::BackKey, {}});
        step();
    }
    int game_saw() { return world().get_as<BackProbe>(probe_)->seen; }

private:
    eng::ComponentId probe_{};
};

TEST_F(BackKeyTest, WithNothingOnTopTheGameGetsTheKey) {
    back();
    EXPECT_EQ(game_saw(), 1);
}

TEST_F(BackKeyTest, TheGateClosesFirstWithoutPassingAndOnlyTheNextKeyReachesTheGame) {
    bool passed = false;
    eng::services().gate().open([&] { passed = true; });
    step();
    back();
    EXPECT_FALSE(eng::services().gate().is_open());
    EXPECT_FALSE(passed);
    EXPECT_EQ(game_saw(), 0);
    back();
    EXPECT_EQ(game_saw(), 1);
}

TEST_F(BackKeyTest, AFullScreenAdClosesAtTheKeyAndTheGameGetsNothing) {
    auto ad = eng::services().ads().create_interstitial("inter-x");
    ad->load({});
    run_for(0.5);
    ad->show();
    step();
    ASSERT_TRUE(sim().view().interstitial_showing);
    back();
    EXPECT_FALSE(sim().view().interstitial_showing);
    EXPECT_EQ(game_saw(), 0);
}

TEST_F(BackKeyTest, TheLatestHandlerIsAskedFirstAndOneWhoseOwnerIsGoneIsSkipped) {
    std::vector<int> asked;
    eng::GameObject& a = world().create("OverlayA");
    eng::GameObject& b = world().create("OverlayB");
    const eng::ComponentId owner_a = a.add<BackProbe>().id();
    const eng::ComponentId owner_b = b.add<BackProbe>().id();
    engine().input().add_back_handler(owner_a, [&] { asked.push_back(1); return true; });
    engine().input().add_back_handler(owner_b, [&] { asked.push_back(2); return false; });
    back();
    EXPECT_EQ(asked, (std::vector<int>{2, 1}));  // B declined, A closed something
    EXPECT_EQ(game_saw(), 0);

    world().destroy(a);
    step();
    asked.clear();
    back();
    EXPECT_EQ(asked, (std::vector<int>{2}));
    EXPECT_EQ(game_saw(), 1);
    (void)owner_b;
}

// What is drawn on top answers first, whenever it was added: an overlay added early (the gate, at
// start-up) still beats a panel a scene adds later.
TEST_F(BackKeyTest, AHigherOrderIsAskedFirstWhenEverItWasAddedAndAHiddenOrDisabledOwnerNotAtAll) {
    std::vector<int> asked;
    eng::GameObject& top = world().create("Top");
    eng::GameObject& low = world().create("Low");
    eng::GameObject& low_later = world().create("LowLater");
    auto& top_owner = top.add<BackProbe>();
    engine().input().add_back_handler(top_owner.id(), [&] { asked.push_back(2); return false; }, 2);
    engine().input().add_back_handler(low.add<BackProbe>().id(), [&] { asked.push_back(0); return false; });
    engine().input().add_back_handler(low_later.add<BackProbe>().id(), [&] { asked.push_back(1); return false; });
    back();
    EXPECT_EQ(asked, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(game_saw(), 1) << "none acted, so the game gets it";

    asked.clear();
    top_owner.set_enabled(false);
    low.set_active(false);
    back();
    EXPECT_EQ(asked, (std::vector<int>{1}));
}

// The prompt's "Rate us" opens the gate over it: one key closes the gate alone, the next is the
// prompt's "Not now".
TEST_F(BackKeyTest, TheGateOverTheRatePromptClosesAloneAndTheNextKeyIsNotNow) {
    load_json(R"({"objects": [{"name": "Rate", "components": [{"type": "RatePopupSettings", "minSessions": 0,
                  "minPlaySeconds": 0, "minCustomEvents": 0}]}]})");
    bool closed = false;
    ASSERT_EQ(eng::services().rate_popup().show_if_due([&] { closed = true; }), eng::RateShow::Shown);
    step();
    eng::services().rate_popup().rate();
    ASSERT_TRUE(eng::services().gate().is_open());
    back();
    EXPECT_FALSE(eng::services().gate().is_open());
    EXPECT_TRUE(eng::services().rate_popup().showing());
    EXPECT_FALSE(closed);
    back();
    EXPECT_FALSE(eng::services().rate_popup().showing());
    EXPECT_TRUE(closed) << "closed as Not now closes it";
    EXPECT_TRUE(engine().screen().opened_urls.empty());
    EXPECT_EQ(game_saw(), 0);
}

// While the gate shakes its head after a wrong answer it still covers the game, key included.
TEST_F(BackKeyTest, AShakingGateTakesTheKeyToo) {
    eng::services().gate().open([] {});
    step();
    (void)eng::services().gate().press_digit(0);
    ASSERT_TRUE(eng::services().gate().refusing());
    back();
    EXPECT_EQ(game_saw(), 0);
    run_for(eng::ParentalGate::kRefusalSeconds);
    back();
    EXPECT_EQ(game_saw(), 1);
}

TEST_F(BackKeyTest, AWrongGateAnswerShakesForAMomentWhileTheGameGetsNoPressThenLetsGo) {
    eng::ParentalGate& gate = eng::services().gate();
    gate.open([] {});
    step();
    (void)gate.press_digit(0);  // no answer starts with 0
    EXPECT_FALSE(gate.is_open());
    EXPECT_TRUE(gate.refusing());
    EXPECT_EQ(gate.wrong_digit(), 0);
    tap({0.5f, 0.95f});
    EXPECT_EQ(game_presses(), 0) << "the shaking gate still covers the game";
    run_for(eng::ParentalGate::kRefusalSeconds);
    EXPECT_FALSE(gate.refusing());
    tap({0.5f, 0.95f});
    EXPECT_EQ(game_presses(), 1);
}

TEST_F(BackKeyTest, TheAdsCloseButtonIsAFingerAcross) {
    // The game's camera shows 6.4 world units of height in the 3:2 picture.
    obj("Main Camera").get<eng::Camera>().orthographic_size = 3.2f;
    const eng::ui::ScreenRect r = eng::ads::AdsOverlay::kClose;
    const eng::Vec3 a = eng::ui::to_world({r.x0, r.y0}), b = eng::ui::to_world({r.x1, r.y1});
    EXPECT_GE(std::abs(b.x - a.x), 1.2f);
    EXPECT_GE(std::abs(b.y - a.y), 1.2f);
}

}  // namespace
