#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_animation.hpp"
#include "engine/render/texture_cache.hpp"
#include "render_level_fixture.hpp"

using render_test::RenderLevelTest;

namespace {

// Whatever a scene can show later is asked for at its first frame, at the size it will be drawn,
// so showing it makes no picture mid-play: the prefetched one is drawn, and nothing is made twice.
class PicturePrefetchTest : public RenderLevelTest {
protected:
    eng::TextureCache& cache() { return canvas().renderer().textures(); }
};

TEST_F(PicturePrefetchTest, WhatIsShownLaterIsMadeAheadAtItsDrawnSize) {
    struct Case {
        const char* what;
        std::function<void()> objects;  // one visible white sprite at (-3, 0) besides
        std::function<void()> show;
        float x, y;
        eng::Color colour;  // at (x, y) once shown
    };
    const Case cases[] = {
        {"a hidden object, scaled",
         [this] {
             eng::GameObject& o = sprite("Later", "t/halves", {3, 0, 0}).game_object();
             o.transform().set_local_scale({2, 2, 1});
             o.set_active(false);
         },
         [this] { obj("Later").set_active(true); }, 2.5f, 0.0f, render_test::kRed},
        {"the other picture of a collection",
         [this] { sprite("Button", "t/white", {3, 0, 0}).collection = {"t/white", "t/halves"}; },
         [this] { obj("Button").get<eng::Sprite>().set_sprite_id(1); }, 3.3f, 0.0f,
         render_test::kBlue},
        {"an animation frame",
         [this] {
             eng::SpriteAnimation& a = sprite("Anim", "t/white", {3, 0, 0}).game_object().add<eng::SpriteAnimation>();
             a.frames = {"t/white", "t/halves"};
             a.fps = 0.001f;
         },
         [this] { obj("Anim").get<eng::Sprite>().set_sprite("t/halves"); }, 2.7f, 0.0f,
         render_test::kRed},
        {"a pop-in from nothing",
         [this] { sprite("Pop", "t/halves", {3, 0, 0}).game_object().transform().set_local_scale({0, 0, 1}); },
         [this] { obj("Pop").transform().set_local_scale({1, 1, 1}); }, 2.7f, 0.0f,
         render_test::kRed},
        {"a fade-in from nothing", [this] { sprite("Fade", "t/halves", {3, 0, 0}, {1, 1, 1, 0}); },
         [this] { obj("Fade").get<eng::Sprite>().set_alpha(1); }, 3.3f, 0.0f,
         render_test::kBlue},
    };
    bool fresh = true;
    for (const Case& c : cases) {
        if (!fresh) {
            TearDown();
            SetUp();
        }
        fresh = false;
        make_camera();
        sprite("Seen", "t/white", {-3, 0, 0});
        c.objects();
        render();
        // Both pictures made or under way after the first frame, though only one is seen.
        EXPECT_EQ(cache().stats().svg_rasterised + static_cast<int>(cache().prefetches_pending()), 2) << c.what;
        c.show();
        render();
        EXPECT_EQ(cache().prefetches_pending(), 0u) << c.what;
        EXPECT_EQ(cache().stats().svg_rasterised, 2) << c.what << ": the picture made ahead, and no other";
        EXPECT_COLOUR_AT(c.x, c.y, c.colour) << c.what;
        EXPECT_COLOUR_AT(-3.0f, 0.0f, render_test::kWhite) << c.what;
    }
}

TEST_F(PicturePrefetchTest, ADeviceResetWithPicturesUnderWayMakesThemAgain) {
    make_camera();
    sprite("Seen", "t/white");
    sprite("Later", "t/halves", {3, 0, 0}).game_object().set_active(false);
    render();
    cache().reset();
    EXPECT_EQ(cache().prefetches_pending(), 0u);
    obj("Later").set_active(true);
    render();
    EXPECT_COLOUR_AT(0.0f, 0.0f, render_test::kWhite);
    EXPECT_COLOUR_AT(2.7f, 0.0f, render_test::kRed);
}

TEST_F(PicturePrefetchTest, PicturesOfASceneLeftBehindGoAndTheNewScenesStayEvenHidden) {
    write_sprite("t/green", render_test::flat_svg("#00ff00"));
    make_camera();
    sprite("Old", "t/white");
    render();
    engine().unload_scene();
    make_camera();
    sprite("New", "t/halves");
    sprite("Hidden", "t/green").game_object().set_active(false);
    for (int i = 0; i < 200; ++i) render();
    EXPECT_EQ(cache().texture_count(), 1u);        // t/halves, drawn
    EXPECT_EQ(cache().prefetches_pending(), 1u);   // t/green, made ahead and kept for its first draw
    EXPECT_EQ(cache().stats().evicted, 1);         // t/white
    const int made = cache().stats().svg_rasterised;
    obj("Hidden").set_active(true);
    render();
    EXPECT_EQ(cache().prefetches_pending(), 0u);
    EXPECT_EQ(cache().stats().svg_rasterised, made + 1);
    EXPECT_COLOUR_AT(0.0f, 0.0f, render_test::kGreen);
}

// A renderer made before there is a window to draw in sets the workers on the first frame's
// pictures; given its window, it draws them without making any again.
TEST_F(PicturePrefetchTest, ARendererWithoutAWindowPrefetchesTheFirstFrame) {
    make_camera();
    sprite("Shown", "t/halves");
    auto early = std::make_unique<eng::Renderer>(nullptr);
    const eng::Viewport vp = eng::Viewport::letterbox(1200, 800, 1.5f);
    early->prefetch(engine(), vp);
    EXPECT_EQ(early->textures().prefetches_pending(), 1u);
    EXPECT_EQ(early->textures().stats().svg_rasterised, 0);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1200, 800, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    early->attach(sdl);
    early->draw(engine(), vp);
    EXPECT_EQ(early->textures().prefetches_pending(), 0u);
    EXPECT_EQ(early->textures().stats().svg_rasterised, 1);
    const auto* px = static_cast<const Uint8*>(surface->pixels);
    auto colour = [&](float wx) {
        const int x = static_cast<int>(600 + wx * 80), y = 400;
        const Uint8* p = px + y * surface->pitch + x * 4;  // ARGB8888: B G R A in memory
        return eng::Color{p[2] / 255.f, p[1] / 255.f, p[0] / 255.f, 1};
    };
    EXPECT_TRUE(render_test::near(colour(-0.3f), render_test::kRed)) << render_test::describe(colour(-0.3f));
    EXPECT_TRUE(render_test::near(colour(0.3f), render_test::kBlue)) << render_test::describe(colour(0.3f));
    early.reset();  // its textures before their renderer
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
