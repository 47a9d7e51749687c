/*
 * Checks the size a sprite has in local units, from SVG and PNG files. Sprites are written into
 * the fixture's assets folder, put on objects and measured with sprite_local_size. The PNG test
 * goes on to render and reads pixels just inside and outside the expected edge.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/render/renderable.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_catalog.hpp"
#include "engine/render/texture_cache.hpp"
#include "render_level_fixture.hpp"

using render_test::RenderLevelTest;

namespace {

class SpriteSizeTest : public RenderLevelTest {
protected:
    void SetUp() override {
        RenderLevelTest::SetUp();
        start_scene();
    }
};

TEST_F(SpriteSizeTest, ColliderSizeIsTheDrawnSizeInLocalUnits) {
    write_sprite("t/wide", render_test::flat_svg("#ffffff", 200, 100));
    write_sprite("t/dense", render_test::flat_svg("#ffffff", 200, 100, R"(data-pixels-per-unit="400")"));
    sprite("Wide", "t/wide").game_object().transform().set_local_scale({3, 3, 1});
    sprite("Dense", "t/dense");
    sprite("Bar", "t/wide").draw_size = {5, 0};
    sprite("Missing", "t/none");
    make("Bare");
    // Local units: the object's own scale is the collider's business.
    EXPECT_EQ(eng::sprite_local_size(obj("Wide")), (eng::Vec2{2, 1}));
    EXPECT_EQ(eng::sprite_local_size(obj("Dense")), (eng::Vec2{0.5f, 0.25f}));
    EXPECT_EQ(eng::sprite_local_size(obj("Bar")), (eng::Vec2{5, 1}));
    EXPECT_EQ(eng::sprite_local_size(obj("Missing")), (eng::Vec2{0, 0}));
    EXPECT_EQ(eng::sprite_local_size(obj("Bare")), (eng::Vec2{0, 0}));
    // Sizes come from the file header, so nothing needs to be drawn first.
    EXPECT_EQ(canvas_, nullptr);
}

TEST_F(SpriteSizeTest, APngSpriteDrawsAtOneHundredPixelsPerUnit) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 50, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    // IMG_SavePNG creates no folders, so sprites/t must exist by now.
    ASSERT_EQ(IMG_SavePNG(s, (assets_ + "/sprites/t/green.png").c_str()), 0);
    SDL_FreeSurface(s);
    sprite("P", "t/green");
    EXPECT_EQ(eng::sprite_local_size(obj("P")), (eng::Vec2{0.5f, 1}));
    render();
    // 50 x 100 pixels reach 0.25 to each side and 0.5 up and down, so x 0.2 is inside and 0.3
    // outside.
    EXPECT_COLOUR_AT(0.2f, 0.45f, render_test::kGreen);
    EXPECT_COLOUR_AT(0.3f, 0.0f, render_test::kBlack);
    EXPECT_EQ(canvas().renderer().textures().stats().png_loaded, 1);
}

}  // namespace
