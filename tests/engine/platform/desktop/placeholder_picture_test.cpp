/*
 * Checks the look of the desktop placeholder ads, the rate prompt and the parental gate by drawing
 * frames off screen and reading single pixels. The scene has only a camera with a pure blue
 * background, so a pixel that is not blue where the background should show was painted by a panel.
 * Each test brings up its panel, calls render() and then samples with at(), which reads the last
 * picture drawn and does not draw by itself. Each render also saves a PNG, so that a failed colour
 * check can be looked at.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/desktop/ads_overlay.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/services/parental_gate.hpp"
#include "engine/services/rate_popup.hpp"
#include "engine/ui/gate_panel.hpp"
#include "engine/ui/rate_panel.hpp"
#include "support/services_test_kit.hpp"

namespace {

using eng::Color;

// Compares red, green and blue separately, each within the tolerance, and leaves alpha out. With
// 0.06, a channel wanted at 0.84 may read between 0.78 and 0.90.
bool near(Color a, Color b, float tol = 0.06f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

class PlaceholderPictureTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        load_json(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                      "components": [{"type": "Camera", "background": [0, 0, 1, 1]}]}]})");
        install_sim();
        // This size must match the factors in at(), which turn fractions into pixels.
        canvas_ = std::make_unique<eng::OffscreenCanvas>(1200, 800);
        ASSERT_TRUE(canvas_->ok()) << canvas_->error();
    }
    // The colour at a picture fraction, after drawing the current frame.
    Color at(float fx, float fy) {
        // Fractions count from the top left and must stay below 1: 0.5 across is column 600, while
        // 1.0 would be column 1200, one past the last.
        return canvas_->pixel(static_cast<int>(fx * 1200), static_cast<int>(fy * 800));
    }
    // Call this after the frame that should be seen has been stepped, and again after every
    // change, or at() goes on reading the older picture.
    void render(const std::string& keep_as) {
        canvas_->render(engine());
        const std::string dir = std::string(PLAYGROUND_ASSETS_DIR) + "/../shots";
        // An existing directory is not an error here, so repeated runs write over the same
        // pictures.
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(canvas_->save_png(dir + "/" + keep_as + ".png", &error)) << error;
    }
    std::unique_ptr<eng::OffscreenCanvas> canvas_;
};

const Color kSky{0, 0, 1, 1};

TEST_F(PlaceholderPictureTest, BannerIsAStripAcrossTheTopOnly) {
    auto banner = eng::services().ads().create_banner("b", eng::ads::AdSize::SmartBanner, eng::ads::AdPosition::Top);
    banner->load({});
    banner->show();
    run_for(0.5);
    render("ads_banner");
    EXPECT_TRUE(near(at(0.03f, 0.05f), {1.0f, 0.84f, 0.3f, 1}));
    EXPECT_TRUE(near(at(0.97f, 0.05f), {1.0f, 0.84f, 0.3f, 1}));
    EXPECT_TRUE(near(at(0.5f, 0.5f), kSky));
    // This is row 96 of 800 and must already be sky, which limits how tall the strip may be; the
    // yellow samples above are on row 40.
    EXPECT_TRUE(near(at(0.5f, 0.12f), kSky));
}

TEST_F(PlaceholderPictureTest, InterstitialCoversTheGameWithABigRedCloseButton) {
    auto ad = eng::services().ads().create_interstitial("sim-inter");
    ad->load({});
    run_for(0.5);
    ad->show();
    step();
    render("ads_interstitial");
    EXPECT_FALSE(near(at(0.05f, 0.5f), kSky));                                        // shaded
    EXPECT_TRUE(near(at(0.2f, 0.8f), {0.97f, 0.96f, 0.92f, 1}));                      // the panel
    // The sample is 12 pixels in from the button's left edge and follows kClose if the button
    // moves sideways; the height is fixed at row 40.
    EXPECT_TRUE(near(at(eng::ads::AdsOverlay::kClose.x0 + 0.01f, 0.05f), {0.9f, 0.25f, 0.25f, 1}));  // close
}

TEST_F(PlaceholderPictureTest, RewardedPanelShowsItsCountdownBar) {
    auto ad = eng::services().ads().create_rewarded("sim-rewarded");
    ad->load({});
    run_for(0.5);
    ad->show();
    run_for(2.5);  // half way through the five seconds
    render("ads_rewarded");
    // With half of the time gone the bar should change colour near the middle, so one sample is
    // taken on each side, at 0.3 and at 0.7.
    EXPECT_TRUE(near(at(0.3f, 0.67f), {0.35f, 0.75f, 0.4f, 1}));  // filled part of the bar
    EXPECT_TRUE(near(at(0.7f, 0.67f), {1, 1, 1, 1}));             // still to go
}

TEST_F(PlaceholderPictureTest, RatePromptAndGateDrawOverEverything) {
    // With all three minimums at 0 the prompt is due at once, without any sessions or play time
    // having to be built up.
    load_json(R"({"objects": [{"name": "R", "components": [{"type": "RatePopupSettings", "minSessions": 0,
                  "minPlaySeconds": 0, "minCustomEvents": 0}]}]})");
    ASSERT_EQ(eng::services().rate_popup().show_if_due(), eng::RateShow::Shown);
    step();
    render("rate_prompt");
    EXPECT_TRUE(near(at(0.27f, 0.61f), {0.35f, 0.75f, 0.4f, 1}));  // "Rate us"
    // Choosing to rate leads to the parental gate, so the next picture must show the gate's digit
    // keys.
    eng::services().rate_popup().rate();
    step();
    render("parental_gate");
    // The key's place comes from the panel itself, and the sample lies near its top left corner,
    // inside the key's face.
    const eng::ui::ScreenRect key = eng::GatePanel::digit_rect(1);
    EXPECT_TRUE(near(at(key.x0 + 0.01f, key.y0 + 0.02f), {0.8f, 0.88f, 1.0f, 1}));
}

// The prompt's five rating stars are star shapes, not blocks: the middle of each is gold, the
// corners of the box around it are the panel's paper.
TEST_F(PlaceholderPictureTest, TheRatePromptsStarsAreStarShaped) {
    load_json(R"({"objects": [{"name": "R", "components": [{"type": "RatePopupSettings", "minSessions": 0,
                  "minPlaySeconds": 0, "minCustomEvents": 0}]}]})");
    ASSERT_EQ(eng::services().rate_popup().show_if_due(), eng::RateShow::Shown);
    step();
    render("rate_prompt_stars");
    const Color gold{1.0f, 0.78f, 0.15f, 1}, paper{1.0f, 0.97f, 0.88f, 1};
    for (int i = 0; i < eng::RatePanel::kStars; ++i) {
        SCOPED_TRACE(i);
        const eng::ui::ScreenRect box = eng::RatePanel::star_box(i);
        // A tenth of the box's width, used as a fraction on both axes. As the picture is 1200 by
        // 800, the same fraction is half as many pixels again across as down.
        const float inset = 0.1f * (box.x1 - box.x0);
        // Sampled a little below the centre of the box, where a star is still solid.
        EXPECT_TRUE(near(at((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2 + inset), gold));
        // A plain block would be gold in these two top corners as well, so finding paper there is
        // what tells a star from a square.
        EXPECT_TRUE(near(at(box.x0 + inset, box.y0 + inset), paper));
        EXPECT_TRUE(near(at(box.x1 - inset, box.y0 + inset), paper));
    }
}

}  // namespace
