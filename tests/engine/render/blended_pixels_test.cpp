#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "render_fixture.hpp"

using render_test::RenderTest;

// The pixels a picture blends over what is under it: what a phone's GPU pays for beyond a plain
// copy. An opaque picture drawn straight costs none, and looks the same.
namespace {

class BlendedPixelsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // 1 x 1 units, 80 x 80 pixels: the left half ink, the right half nothing.
        write_sprite("t/half", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
          <rect x="0" y="0" width="50" height="100" fill="#ff0000"/></svg>)");
    }
    double blended_pixels() { return canvas().renderer().stats().blended_screens * 1200 * 800; }
};

TEST_F(BlendedPixelsTest, OnlyWhatCannotBeCopiedStraightIsBlended) {
    struct Case {
        const char* what;
        const char* objects;
        double pixels;
    };
    const Case cases[] = {
        {"opaque, straight", R"({"name": "A", "components": [{"type": "Sprite", "sprite": "t/white"}]})", 0},
        {"opaque, half faded",
         R"({"name": "A", "components": [{"type": "Sprite", "sprite": "t/white", "color": [1, 1, 1, 0.5]}]})", 6400},
        {"opaque, turned", R"({"name": "A", "rotation": [0, 0, 30], "components": [{"type": "Sprite", "sprite": "t/white"}]})",
         6400},
        {"opaque, mirrored", R"({"name": "A", "scale": [-1, 1, 1], "components": [{"type": "Sprite", "sprite": "t/white"}]})",
         6400},
        {"with transparent pixels", R"({"name": "A", "components": [{"type": "Sprite", "sprite": "t/half"}]})", 6400},
        {"half of it off the picture", R"({"name": "A", "position": [7.5, 0], "components": [{"type": "Sprite", "sprite": "t/half"}]})",
         3200},
        {"two, one opaque",
         R"({"name": "A", "components": [{"type": "Sprite", "sprite": "t/half"}]},
            {"name": "B", "position": [2, 0], "components": [{"type": "Sprite", "sprite": "t/white"}]})",
         6400},
    };
    for (const Case& c : cases) {
        engine().unload_scene();
        load_objects(c.objects);
        render();
        EXPECT_NEAR(blended_pixels(), c.pixels, 1.0) << c.what;
    }
}

// Drawn without blending, an opaque picture covers what is under it exactly as it did blended.
TEST_F(BlendedPixelsTest, AnOpaquePictureDrawnStraightLooksAsItDidBlended) {
    write_sprite("t/green_half", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
      <rect x="0" y="0" width="50" height="100" fill="#00ff00"/></svg>)");
    load_objects(R"({"name": "Under", "components": [{"type": "Sprite", "sprite": "t/green_half"}]},
                    {"name": "Over", "position": [0.25, 0], "components": [{"type": "Sprite", "sprite": "t/halves"}]})");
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
        const char* scale;
        double pixels;
    };
    const Case cases[] = {
        {"its own size", "[1, 1, 1]", 160.0 * 160 - 128.0 * 128},
        {"squashed: drawn whole, blended", "[1, 0.5, 1]", 160.0 * 80},
    };
    for (const Case& c : cases) {
        engine().unload_scene();
        load_objects(std::string(R"({"name": "Under", "components": [{"type": "Sprite", "sprite": "t/white", "color": "#0000ff", "drawSize": [3, 3]}]},
                                    {"name": "F", "scale": )") + c.scale +
                     R"(, "components": [{"type": "Sprite", "sprite": "t/framed"}]})");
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
        const char* cover;
        double pixels;  // the picture under it, with its clear half, blends unless hidden
    };
    const Case cases[] = {
        {"over all of it", R"({"name": "Cover", "components": [{"type": "Sprite", "sprite": "t/screen"}]})", 0},
        {"one unit short", R"({"name": "Cover", "position": [1, 0], "components": [{"type": "Sprite", "sprite": "t/screen"}]})",
         6400},
        {"faded", R"({"name": "Cover", "components": [{"type": "Sprite", "sprite": "t/screen", "color": [1, 1, 1, 0.9]}]})",
         6400 + 960000},
    };
    for (const Case& c : cases) {
        engine().unload_scene();
        load_objects(std::string(R"({"name": "Under", "position": [-6, 0], "components": [{"type": "Sprite", "sprite": "t/half", "sortingOrder": -1}]}, )") +
                     c.cover);
        render();  // the cover's picture is made in this frame
        render();
        EXPECT_NEAR(blended_pixels(), c.pixels, 1.0) << c.what;
        if (c.pixels == 0) EXPECT_COLOUR_AT(-6.4f, 0.0f, render_test::kGreen) << c.what;
    }
}

}  // namespace
