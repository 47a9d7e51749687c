/*
 * Draws text labels and judges them by the pixels that come out and by the texture cache's
 * counters. Each test adds labels through `label` to the scene that SetUp starts, calls `render`,
 * and only then samples, because the checks read the canvas as the last frame left it. `inked`
 * takes places in world units, while the letter heights are scanned in canvas pixels, at 80 to the
 * unit.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/render/texture_cache.hpp"
#include "render_level_fixture.hpp"

using render_test::RenderLevelTest;

namespace {

class TextTest : public RenderLevelTest {
protected:
    void SetUp() override {
        RenderLevelTest::SetUp();
        start_scene();
    }
    // An object at `position` with a label of `size` units.
    eng::Text& label(const std::string& name, const std::string& text, float size, eng::Vec3 position = {}) {
        eng::GameObject& o = make(name);
        o.transform().set_local_position(position);
        eng::Text& t = o.add<eng::Text>();
        t.text = text;
        t.size = size;
        return t;
    }
    // How many pixels of the text's colour lie in a band of world x (at the text's height).
    int inked(float x0, float x1, eng::Color colour) {
        // Steps of 0.0125 are one pixel at 80 per unit, so each inked pixel counts about once. The
        // rows are fixed around y = 0: a label must sit at that height to be counted.
        int n = 0;
        for (float y = -0.4f; y <= 0.4f; y += 0.0125f)
            for (float x = x0; x < x1; x += 0.0125f) n += render_test::near(at(x, y), colour, 0.2f);
        return n;
    }
};

TEST_F(TextTest, AlignmentPutsTheAnchorAtTheLeftCentreOrRight) {
    struct Case {
        const char* alignment;
        eng::TextAlign align;
        bool left_of_anchor, right_of_anchor;
    };
    const Case cases[] = {{"left", eng::TextAlign::Left, false, true},
                          {"center", eng::TextAlign::Center, true, true},
                          {"right", eng::TextAlign::Right, true, false}};
    for (const Case& c : cases) {
        // Each case needs a new scene: a left-aligned label still there would ink the right-hand
        // band, which the last case expects bare.
        start_scene();
        eng::Text& t = label("Label", "Hello", 0.6f);
        t.color = {1, 1, 0, 1};
        t.alignment = c.align;
        render();
        const eng::Color yellow{1, 1, 0, 1};
        // Both bands stop 0.1 short of the anchor, so a letter edge that slightly crosses it does
        // not count as text on that side.
        EXPECT_EQ(inked(-2.5f, -0.1f, yellow) > 20, c.left_of_anchor) << c.alignment;
        EXPECT_EQ(inked(0.1f, 2.5f, yellow) > 20, c.right_of_anchor) << c.alignment;
        EXPECT_EQ(inked(-6, -3, yellow), 0) << c.alignment;  // "Hello" at 0.6 units is well under 3 units long
        EXPECT_EQ(inked(3, 6, yellow), 0) << c.alignment;
        if (std::string(c.alignment) == "center") keep_picture("text_center");
    }
}

TEST_F(TextTest, ThePictureIsRenderedAgainOnlyWhenTheTextChanges) {
    label("Label", "one", 0.5f);
    // A reference, so the later checks see the counter as it stands after each render.
    auto& stats = canvas().renderer().textures().stats();
    for (int i = 0; i < 10; ++i) render();
    EXPECT_EQ(stats.text_rendered, 1);

    auto& t = obj("Label").get<eng::Text>();
    t.color = {1, 0, 0, 1};  // tinted at draw time
    render();
    EXPECT_EQ(stats.text_rendered, 1);
    EXPECT_GT(inked(-1, 1, render_test::kRed), 20);

    t.text = "two";
    render();
    render();
    EXPECT_EQ(stats.text_rendered, 2);
    // The old picture goes once unused for a while.
    for (int i = 0; i < 200; ++i) render();
    EXPECT_EQ(canvas().renderer().textures().texture_count(), 1u);
}

TEST_F(TextTest, TheFontIsSizedInWorldUnits) {
    label("Small", "HH", 0.4f, {0, 2, 0});
    label("Big", "HH", 1.2f, {0, -2, 0});
    render();
    // Letter height in pixels, measured down the middle column of ink.
    auto height = [&](float cy) {
        int rows = 0;
        // For cy = 2 this scans rows 160 to 319, one unit either side of the label; for cy = -2,
        // rows 480 to 639. Neither scan meets the other label.
        for (int py = static_cast<int>(400 - (cy + 1) * 80); py < static_cast<int>(400 - (cy - 1) * 80); ++py) {
            bool any = false;
            for (int px = 500; px < 700; ++px) any = any || render_test::near(canvas().pixel(px, py), render_test::kWhite, 0.3f);
            rows += any;
        }
        return rows;
    };
    const int small = height(2), big = height(-2);
    EXPECT_GT(small, 8);
    // 1.2 / 0.4 = 3, with slack because heights are whole pixel rows.
    EXPECT_NEAR(static_cast<float>(big) / static_cast<float>(small), 3.0f, 0.4f);
}

}  // namespace
