// The back key closes what lies on top of the game first, as an Android user expects: the parental
// gate, a full-screen ad. Only when nothing is on top does the game get the key.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/camera.hpp"
#include "engine/platform/desktop/ads_overlay.hpp"
#include "engine/services/parental_gate.hpp"
#include "services_test_kit.hpp"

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
