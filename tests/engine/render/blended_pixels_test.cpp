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

}  // namespace
