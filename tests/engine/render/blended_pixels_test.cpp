#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "render_level_fixture.hpp"

using render_test::RenderLevelTest;

// The pixels a picture blends over what is under it: what a phone's GPU pays for beyond a plain
// copy. An opaque picture drawn straight costs none, and looks the same.
namespace {

class BlendedPixelsTest : public RenderLevelTest {
protected:
    void SetUp() override {
        RenderLevelTest::SetUp();
        start_scene();
        // 1 x 1 units, 80 x 80 pixels: the left half ink, the right half nothing.
        write_sprite("t/half", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
          <rect x="0" y="0" width="50" height="100" fill="#ff0000"/></svg>)");
    }
    double blended_pixels() { return canvas().renderer().stats().blended_screens * 1200 * 800; }
};

TEST_F(BlendedPixelsTest, OnlyWhatCannotBeCopiedStraightIsBlended) {
    struct Case {
        const char* what;
        std::function<void()> objects;
        double pixels;
    };
    const Case cases[] = {
        {"opaque, straight", [&] { sprite("A", "t/white"); }, 0},
        {"opaque, half faded", [&] { sprite("A", "t/white", {}, {1, 1, 1, 0.5f}); }, 6400},
        {"opaque, turned", [&] { sprite("A", "t/white").game_object().transform().set_local_euler({0, 0, 30}); }, 6400},
        {"opaque, mirrored", [&] { sprite("A", "t/white").game_object().transform().set_local_scale({-1, 1, 1}); }, 6400},
        {"with transparent pixels", [&] { sprite("A", "t/half"); }, 6400},
        {"half of it off the picture", [&] { sprite("A", "t/half", {7.5f, 0, 0}); }, 3200},
        {"two, one opaque",
         [&] {
             sprite("A", "t/half");
             sprite("B", "t/white", {2, 0, 0});
         },
         6400},
    };
    for (const Case& c : cases) {
        start_scene();
        c.objects();
        render();
        EXPECT_NEAR(blended_pixels(), c.pixels, 1.0) << c.what;
    }
}

// Drawn without blending, an opaque picture covers what is under it exactly as it did blended.
TEST_F(BlendedPixelsTest, AnOpaquePictureDrawnStraightLooksAsItDidBlended) {
    write_sprite("t/green_half", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
      <rect x="0" y="0" width="50" height="100" fill="#00ff00"/></svg>)");
    sprite("Under", "t/green_half");
    sprite("Over", "t/halves", {0.25f, 0, 0});
    render();
    EXPECT_EQ(canvas().renderer().stats().blended_screens * 1200 * 800, 6400);  // only the one under
    EXPECT_COLOUR_AT(-0.4f, 0.0f, render_test::kGreen);  // the under one's ink, left of the opaque one
    EXPECT_COLOUR_AT(-0.2f, 0.0f, render_test::kRed);
    EXPECT_COLOUR_AT(0.6f, 0.0f, render_test::kBlue);
    EXPECT_COLOUR_AT(0.8f, 0.0f, render_test::kBlack);
}

// A picture with an opaque middle, drawn at its own size: only its edges blend, and it looks the same.
TEST_F(BlendedPixelsTest, AtItsOwnSizeOnlyTheEdgesOfAnOpaqueMiddleBlend) {
    // 2 x 2 units (160 x 160 pixels): a clear border of 16 pixels round an opaque red square.
    write_sprite("t/framed", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200">
      <rect x="20" y="20" width="160" height="160" fill="#ff0000"/></svg>)");
    struct Case {
        const char* what;
        eng::Vec3 scale;
        double pixels;
    };
    const Case cases[] = {
        {"its own size", {1, 1, 1}, 160.0 * 160 - 128.0 * 128},
        {"squashed: drawn whole, blended", {1, 0.5f, 1}, 160.0 * 80},
    };
    for (const Case& c : cases) {
        start_scene();
        sprite("Under", "t/white", {}, render_test::kBlue).draw_size = {3, 3};
        sprite("F", "t/framed").game_object().transform().set_local_scale(c.scale);
        render();
        EXPECT_NEAR(blended_pixels(), c.pixels, 1.0) << c.what;
        EXPECT_COLOUR_AT(0.0f, 0.0f, render_test::kRed) << c.what;
        EXPECT_COLOUR_AT(0.75f, 0.1f, render_test::kRed) << c.what;
        EXPECT_COLOUR_AT(-0.9f, 0.0f, render_test::kBlue) << c.what;  // in the clear border
    }
}

// What an opaque picture over the whole of the picture hides is not drawn at all.
TEST_F(BlendedPixelsTest, WhatAnOpaquePictureOverAllOfThePictureHidesIsNotDrawn) {
    // 15 x 10 units: the whole 1200 x 800 picture.
    write_sprite("t/screen", render_test::flat_svg("#00ff00", 1500, 1000));
    struct Case {
        const char* what;
        eng::Vec3 position;
        eng::Color color;
        double pixels;  // the picture under it, with its clear half, blends unless hidden
    };
    const Case cases[] = {
        {"over all of it", {}, render_test::kWhite, 0},
        {"one unit short", {1, 0, 0}, render_test::kWhite, 6400},
        {"faded", {}, {1, 1, 1, 0.9f}, 6400 + 960000},
    };
    for (const Case& c : cases) {
        start_scene();
        sprite("Under", "t/half", {-6, 0, 0}).sorting_order = -1;
        sprite("Cover", "t/screen", c.position, c.color);
        render();  // the cover's picture is made in this frame
        render();
        EXPECT_NEAR(blended_pixels(), c.pixels, 1.0) << c.what;
        if (c.pixels == 0) EXPECT_COLOUR_AT(-6.4f, 0.0f, render_test::kGreen) << c.what;
    }
}

}  // namespace
