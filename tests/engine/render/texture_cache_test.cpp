#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture_cache.hpp"
#include "render_level_fixture.hpp"

using render_test::RenderLevelTest;

namespace {

class TextureCacheTest : public RenderLevelTest {
protected:
    eng::TextureCache& cache() { return canvas().renderer().textures(); }
    // The camera and three objects of two sprites.
    void load_two_sprites() {
        make_camera();
        sprite("A", "t/white", {-2, 0, 0}, render_test::kRed);
        sprite("B", "t/white");
        sprite("C", "t/halves", {2, 0, 0});
    }
    static eng::Sprite& scaled(eng::Sprite& s, float k) {
        s.game_object().transform().set_local_scale({k, k, 1});
        return s;
    }
    static void hide(eng::Sprite& s) { s.game_object().set_active(false); }
    void set_zoom(float size) { obj("Cam").get<eng::Camera>().orthographic_size = size; }
};

TEST_F(TextureCacheTest, EachSpriteIsRasterisedOnceAcrossFramesAndSceneLoads) {
    load_two_sprites();
    for (int i = 0; i < 5; ++i) render();
    EXPECT_EQ(cache().stats().svg_rasterised, 2);  // two sprites, three objects

    engine().unload_scene();
    load_two_sprites();
    render();
    EXPECT_EQ(cache().stats().svg_rasterised, 2);
    EXPECT_COLOUR_AT(-2.0f, 0.0f, render_test::kRed);

    // Another render device has textures of its own.
    eng::OffscreenCanvas other(1200, 800);
    other.render(engine());
    EXPECT_EQ(other.renderer().textures().stats().svg_rasterised, 2);
}

// Offscreen canvases (screenshots, these tests) draw exact sizes: a zoom makes each step at once.
TEST_F(TextureCacheTest, OnACanvasAZoomRasterisesInStepsAtOnceAndDropsTheOldSizeLater) {
    ASSERT_TRUE(cache().exact_sizes());
    load_two_sprites();
    render();
    ASSERT_EQ(cache().stats().svg_rasterised, 2);
    // Within one step nothing is made again, so a camera tween does not rasterise every frame.
    for (float size : {4.99f, 4.9f, 4.85f}) {
        set_zoom(size);
        render();
    }
    EXPECT_EQ(cache().stats().svg_rasterised, 2);

    set_zoom(2.5f);  // twice the pixels per unit
    render();
    EXPECT_EQ(cache().stats().svg_rasterised, 4);
    EXPECT_COLOUR_AT(0.0f, 0.0f, render_test::kWhite);
    EXPECT_EQ(cache().texture_count(), 4u);
    for (int i = 0; i < 200; ++i) render();
    EXPECT_EQ(cache().texture_count(), 2u);
    EXPECT_EQ(cache().stats().evicted, 2);

    set_zoom(5);
    render();
    EXPECT_EQ(cache().stats().svg_rasterised, 6);
}

TEST_F(TextureCacheTest, ASpriteIsRasterisedAtTheSizeItIsDrawn) {
    make_camera();
    scaled(sprite("Big", "t/white"), 2);
    sprite("Bar", "t/white", {0, 3, 0}).draw_size = {4, 0.5f};
    render();
    // 80 px per unit on this canvas: scaled twice, and stretched four times along its longer axis.
    EXPECT_EQ(cache().sprite("t/white", 160)->width, 160);
    EXPECT_EQ(cache().sprite("t/white", 320)->width, 320);
    EXPECT_EQ(cache().stats().svg_rasterised, 2);
}

TEST_F(TextureCacheTest, SizeStepsAreEighthsOfAnOctaveFromTheStandardSize) {
    struct Case {
        float wanted, made;
    };
    const float step = std::exp2(1.0f / 8.0f);
    const Case cases[] = {
        {80, 80}, {82, 80}, {80 * step, 80 * step}, {160, 160}, {40, 40}, {79, 80}, {1e6f, 640}, {0.01f, 10}, {0, 80},
    };
    eng::TextureCache& c = cache();
    c.set_base_pixels_per_unit(80);
    for (const Case& k : cases) EXPECT_NEAR(c.raster_pixels_per_unit(k.wanted), k.made, 0.01f) << "wanted " << k.wanted;
}

TEST_F(TextureCacheTest, ADeviceResetMakesEveryTextureAgainOnItsNextUse) {
    load_two_sprites();
    render();
    cache().reset();
    EXPECT_EQ(cache().texture_count(), 0u);
    render();
    EXPECT_EQ(cache().stats().svg_rasterised, 4);
    EXPECT_EQ(cache().stats().resets, 1);
    EXPECT_COLOUR_AT(-2.0f, 0.0f, render_test::kRed);
    EXPECT_COLOUR_AT(1.7f, 0.0f, render_test::kRed);
    EXPECT_COLOUR_AT(2.3f, 0.0f, render_test::kBlue);
}

// The window's cache: while a zoom moves, the nearest size made stands in, scaled to place.
class ZoomingWindowCacheTest : public TextureCacheTest {
protected:
    void SetUp() override {
        TextureCacheTest::SetUp();
        cache().set_exact_sizes(false);
    }
    int width_drawn_for(float ppu) { return cache().sprite("t/white", ppu)->width; }
    // The zoomed picture: B white at the centre, C's red half then its blue half to the right.
    void expect_zoomed_picture() {
        EXPECT_COLOUR_AT(0.9f, 0.0f, render_test::kWhite);
        EXPECT_COLOUR_AT(3.2f, 0.0f, render_test::kRed);
        EXPECT_COLOUR_AT(4.6f, 0.0f, render_test::kBlue);
    }
};

TEST_F(ZoomingWindowCacheTest, AFirstUseIsMadeAtOnceAtItsExactSize) {
    load_two_sprites();
    render();
    EXPECT_EQ(cache().stats().svg_rasterised, 2);
    EXPECT_EQ(width_drawn_for(80), 80);
    EXPECT_COLOUR_AT(-2.0f, 0.0f, render_test::kRed);
}

TEST_F(ZoomingWindowCacheTest, AMovingZoomDrawsTheNearestSizeAndTheRestingSizeComesFromAWorker) {
    load_two_sprites();
    render();
    ASSERT_EQ(cache().stats().svg_rasterised, 2);
    // Five to 2.5 over twenty frames: a new step every few frames, none of them made.
    for (int i = 1; i <= 20; ++i) {
        set_zoom(5.0f - 2.5f * static_cast<float>(i) / 20.0f);
        render();
        EXPECT_EQ(cache().stats().svg_rasterised, 2) << "frame " << i;
    }
    expect_zoomed_picture();
    EXPECT_EQ(width_drawn_for(160), 80);

    // Resting at 2.5: asked for a few frames running, then made on a worker and swapped in.
    for (int i = 0; i < 10; ++i) render();
    cache().wait_for_workers();
    render();
    EXPECT_EQ(cache().stats().svg_rasterised, 4);
    EXPECT_EQ(cache().prefetches_pending(), 0u);
    EXPECT_EQ(width_drawn_for(160), 160);
    expect_zoomed_picture();

    // The size the zoom left goes within about a second, not kept for the whole close-up.
    for (int i = 0; i < 70; ++i) render();
    EXPECT_EQ(cache().texture_count(), 2u);
    EXPECT_EQ(cache().stats().evicted, 2);
}

TEST_F(ZoomingWindowCacheTest, AStandInIsTheSmallestBiggerSizeElseTheBiggestSmaller) {
    make_camera();
    sprite("Small", "t/white");
    scaled(sprite("Big", "t/white", {3, 0, 0}), 4);
    render();
    ASSERT_EQ(cache().stats().svg_rasterised, 2);  // both sizes exact in the first frame
    ASSERT_EQ(width_drawn_for(80), 80);
    ASSERT_EQ(width_drawn_for(320), 320);
    struct Case {
        float ppu;
        int drawn;
    };
    const Case cases[] = {{120, 320}, {40, 80}, {500, 320}};
    for (const Case& c : cases) EXPECT_EQ(width_drawn_for(c.ppu), c.drawn) << "asked for " << c.ppu;
    EXPECT_EQ(cache().stats().svg_rasterised, 2);
}

TEST_F(ZoomingWindowCacheTest, ASizeAskedForOnlyInPassingIsNeverMade) {
    load_two_sprites();
    render();
    // Back and forth between two steps every other frame: no size rests long enough.
    for (int i = 0; i < 40; ++i) {
        set_zoom(i % 2 ? 2.5f : 5.0f);
        render();
    }
    cache().wait_for_workers();
    render();
    EXPECT_EQ(cache().stats().svg_rasterised, 2);
    expect_zoomed_picture();  // ends at 2.5
}

// An ease-out lingers on each of its last steps for many frames: none of them is made, only the
// size it comes to rest on, and the size it left goes a few frames after the swap.
TEST_F(ZoomingWindowCacheTest, AnEasedZoomMakesOnlyTheSizeItRestsOn) {
    load_two_sprites();
    render();
    ASSERT_EQ(cache().stats().svg_rasterised, 2);
    constexpr int kFrames = 90;
    for (int i = 1; i <= kFrames; ++i) {
        const float t = static_cast<float>(i) / kFrames;
        set_zoom(5.0f - 2.5f * (1.0f - (1.0f - t) * (1.0f - t)));
        render();
        cache().wait_for_workers();
    }
    EXPECT_EQ(cache().stats().svg_rasterised, 2);
    for (int i = 0; i < 8; ++i) render();
    cache().wait_for_workers();
    render();
    EXPECT_EQ(cache().stats().svg_rasterised, 4);
    EXPECT_EQ(width_drawn_for(160), 160);
    expect_zoomed_picture();
    for (int i = 0; i < 12; ++i) render();
    EXPECT_EQ(cache().texture_count(), 2u);
}

// A camera that never quite stops (a slow drift within one size step) still gets its own size.
TEST_F(ZoomingWindowCacheTest, ASizeAskedForLongEnoughIsMadeWhileTheCameraStillMoves) {
    load_two_sprites();
    render();
    int frames = 0;
    while (cache().stats().svg_rasterised == 2 && frames < 120) {
        set_zoom(2.5f + 0.001f * static_cast<float>(frames % 10));
        render();
        cache().wait_for_workers();
        ++frames;
    }
    render();
    EXPECT_EQ(cache().stats().svg_rasterised, 4);
    EXPECT_GT(frames, 10);  // not on the camera's first frames at this size: it was moving
    EXPECT_EQ(width_drawn_for(160), 160);
}

// Off screen, a picture bigger than the whole screen (a hidden panel while the camera is close
// in) is made ahead only when no size of it is made or under way; smaller ones always are.
TEST_F(ZoomingWindowCacheTest, AHiddenPictureBiggerThanTheScreenIsNotMadeAheadBesideAnotherSize) {
    // 10 x 7 units; scaled 1.55 they are made at 123.4 px per unit, 1234 x 864: more pixels than the
    // 1200 x 800 screen, though not so many that only a part of them would be made.
    write_sprite("t/wide", render_test::flat_svg("#ffffff", 1000, 700));
    write_sprite("t/green", render_test::flat_svg("#00ff00", 1000, 700));
    make_camera();
    scaled(sprite("Seen", "t/wide", {-4, 0, 0}), 0.2f);
    hide(scaled(sprite("Panel", "t/wide"), 1.55f));
    hide(scaled(sprite("Small", "t/halves"), 2));
    hide(scaled(sprite("Backdrop", "t/green"), 1.55f));
    render();
    cache().wait_for_workers();
    EXPECT_EQ(cache().stats().svg_rasterised, 1);  // the small one on screen
    EXPECT_EQ(cache().prefetches_pending(), 2u);   // the halves and the green backdrop, not the big panel
    // The next scene's first frame needs it at that size: then it is made ahead all the same.
    cache().prefetch("t/wide", 124, false, true);
    EXPECT_EQ(cache().prefetches_pending(), 3u);
    cache().wait_for_workers();

    // Shown, the panel gets its own size.
    obj("Seen").set_active(false);
    obj("Panel").set_active(true);
    for (int i = 0; i < 10; ++i) render();
    cache().wait_for_workers();
    render();
    EXPECT_EQ(cache().sprite("t/wide", 124)->width, 1234);
    EXPECT_COLOUR_AT(0.0f, 0.0f, render_test::kWhite);
}

// Coming back into view at a size never made: the window draws the nearest size made while a
// worker makes this one, and never rasterises on the spot; a canvas draws it exact at once.
TEST_F(TextureCacheTest, ASpriteBackInViewAtANewSizeIsMadeOnAWorkerOnlyInTheWindow) {
    struct Case {
        bool exact;
        int width_then;  // of the size drawn the frame it comes back in
    };
    const Case cases[] = {{false, 80}, {true, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exact ? "canvas" : "window");
        cache().reset();
        cache().set_exact_sizes(c.exact);
        make_camera();
        sprite("Box", "t/white");
        render();
        ASSERT_EQ(cache().sprite("t/white", 80)->width, 80);
        obj("Box").set_active(false);
        for (int i = 0; i < 3; ++i) render();
        obj("Box").set_active(true);
        obj("Box").transform().set_local_scale({2, 2, 1});
        const int unready = cache().stats().drawn_unready;
        render();
        // The canvas may wait for its worker or not, as the race goes; the window never does.
        if (!c.exact) EXPECT_EQ(cache().stats().drawn_unready, unready);
        EXPECT_EQ(cache().any_size("t/white", 160)->width, c.width_then);
        EXPECT_COLOUR_AT(0.9f, 0.9f, render_test::kWhite);  // the stand-in is scaled to the new place

        // A frame or two later the exact size is in, made once.
        cache().wait_for_workers();
        render();
        EXPECT_EQ(cache().sprite("t/white", 160)->width, 160);
        if (!c.exact) EXPECT_EQ(cache().stats().drawn_unready, unready);
        EXPECT_EQ(cache().prefetches_pending(), 0u);
    }
}

// Sizes a zoom rests on come in over a few frames: one frame swaps in about a million pixels,
// so two 800 x 800 sizes finished together take two frames, each picture scaled meanwhile. A
// worker may finish within the frame that handed it the job or after it: neither is uploaded
// before the next frame, so the frames they come in on do not hang on the worker's speed.
TEST_F(ZoomingWindowCacheTest, SizesFinishedTogetherAreSwappedInOverSeveralFrames) {
    write_sprite("t/square", render_test::flat_svg("#ffffff", 1000, 1000));
    write_sprite("t/green", render_test::flat_svg("#00ff00", 1000, 1000));
    for (const bool worker_done_within_the_frame : {false, true}) {
        SCOPED_TRACE(worker_done_within_the_frame ? "finished within the frame" : "finished after it");
        cache().reset();
        make_camera();
        scaled(sprite("Left", "t/square", {-3, 0, 0}), 0.5f);
        scaled(sprite("Right", "t/green", {3, 0, 0}), 0.5f);
        set_zoom(5);
        render();
        set_zoom(2.5f);
        for (int i = 0; i < 20 && cache().prefetches_pending() < 2; ++i) {
            if (worker_done_within_the_frame) {
                // The asks the frame's draws make, made first, and their jobs done before the draws.
                cache().prefetch("t/square", 80, true);
                cache().prefetch("t/green", 80, true);
                cache().wait_for_workers();
            }
            render();
        }
        ASSERT_EQ(cache().prefetches_pending(), 2u);
        cache().wait_for_workers();
        const eng::TextureStats before = cache().stats();
        for (int frame = 1; frame <= 2; ++frame) {
            render();
            EXPECT_EQ(cache().stats().svg_rasterised - before.svg_rasterised, frame);
            EXPECT_EQ(cache().prefetches_pending(), static_cast<std::size_t>(2 - frame));
            // World x -1.5 and 1.5, in the default camera's units the checks read (2 per world unit now).
            EXPECT_COLOUR_AT(-3.0f, 0.0f, render_test::kWhite);
            EXPECT_COLOUR_AT(3.0f, 0.0f, render_test::kGreen);
        }
        EXPECT_EQ(cache().stats().drawn_unready, before.drawn_unready);
        EXPECT_EQ(cache().sprite("t/square", 80)->width, 800);
        EXPECT_EQ(cache().sprite("t/green", 80)->width, 800);
    }
}

// A panel hidden until the middle of play, at a size that fits the screen, is made ahead and
// kept made however long it waits, beside a size of it already drawn; asked for while a zoom
// moves, it is made once the camera rests.
TEST_F(ZoomingWindowCacheTest, AHiddenPanelThatFitsTheScreenIsMadeAheadAndKeptUntilShown) {
    write_sprite("t/wide", render_test::flat_svg("#ffffff", 1000, 700));
    make_camera();
    scaled(sprite("Panel", "t/wide"), 0.2f);
    make("Switch");
    for (int i = 0; i < 8; ++i) render();
    obj("Panel").set_active(false);
    for (int i = 0; i < 3; ++i) render();
    ASSERT_EQ(cache().prefetches_pending(), 0u);
    // Grown to 1.2 mid-zoom: at rest the step of 95.1 px per unit, 952 x 666, inside the
    // 1200 x 800 screen.
    const float zooms[] = {4.8f, 4.6f, 4.8f, 5.0f};
    for (float z : zooms) {
        set_zoom(z);
        if (z == 4.6f) {
            obj("Panel").transform().set_local_scale({1.2f, 1.2f, 1});
            obj("Switch").set_active(false);
        }
        render();
        EXPECT_EQ(cache().prefetches_pending(), 0u) << "zoom " << z;
    }
    for (int i = 0; i < 8; ++i) render();
    ASSERT_EQ(cache().prefetches_pending(), 1u);
    cache().wait_for_workers();
    for (int i = 0; i < 200; ++i) render();  // past every sweep of stale pictures
    EXPECT_EQ(cache().prefetches_pending(), 1u);

    obj("Panel").set_active(true);
    const eng::TextureStats before = cache().stats();
    render();
    EXPECT_EQ(cache().stats().drawn_unready, before.drawn_unready);
    EXPECT_EQ(cache().stats().svg_rasterised, before.svg_rasterised + 1);  // the one made ahead, uploaded
    EXPECT_EQ(cache().prefetches_pending(), 0u);
    EXPECT_EQ(cache().any_size("t/wide", 95)->width, 952);
    EXPECT_COLOUR_AT(0.0f, 0.0f, render_test::kWhite);
}

// A close-up of a big picture: only the part on screen is made at the close-up's size, placed
// exactly where the whole would be; the whole is made at no size but its own.
TEST_F(ZoomingWindowCacheTest, ACloseUpOfABigPictureMakesOnlyThePartOnScreen) {
    // 10 x 7 units in quarters, its viewBox a tenth of its pixel size.
    write_sprite("t/quarters", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="700" viewBox="0 0 100 70">
      <rect x="0" y="0" width="50" height="35" fill="#ff0000"/><rect x="50" y="0" width="50" height="35" fill="#0000ff"/>
      <rect x="0" y="35" width="50" height="35" fill="#00ff00"/><rect x="50" y="35" width="50" height="35" fill="#ffffff"/></svg>)");
    make_camera();
    sprite("Backdrop", "t/quarters", {2, 1, 0});
    hide(sprite("Spare", "t/quarters", {2, 1, 0}));
    make("Switch");
    render();
    ASSERT_EQ(cache().stats().svg_rasterised, 1);
    // Size 1.25: 320 px per unit, 3200 x 2240 whole; the screen shows x -1.875..1.875, y -1.25..1.25,
    // all left of the quarters' corner at (2, 1).
    set_zoom(1.25f);
    for (int i = 0; i < 10; ++i) {
        // The scene changing shape mid-zoom: its hidden copy is not made ahead whole either.
        if (i == 1) obj("Switch").set_active(false);
        render();
    }
    cache().wait_for_workers();
    render();
    EXPECT_EQ(cache().stats().parts_made, 1);
    EXPECT_EQ(cache().stats().svg_rasterised, 1);
    EXPECT_EQ(cache().prefetches_pending(), 0u);
    // World points, written in the default camera's units the checks read (4 per world unit now).
    struct Case {
        float x, y;
        eng::Color colour;
    };
    const Case cases[] = {{0, 1.15f, render_test::kRed},    {0, 0.85f, render_test::kGreen},
                          {1.8f, 1.2f, render_test::kRed},  {1.8f, -1.2f, render_test::kGreen},
                          {-1.8f, 1.2f, render_test::kRed}, {-1.8f, 0.9f, render_test::kGreen}};
    for (const Case& c : cases) EXPECT_COLOUR_AT(c.x * 4, c.y * 4, c.colour);

    // Back to the whole view: the whole picture's own size, and the part goes.
    set_zoom(5);
    for (int i = 0; i < 70; ++i) render();
    EXPECT_EQ(cache().texture_count(), 1u);
    EXPECT_COLOUR_AT(-1.0f, 2.0f, render_test::kRed);
    EXPECT_COLOUR_AT(3.0f, 2.0f, render_test::kBlue);
    EXPECT_COLOUR_AT(3.0f, 0.0f, render_test::kWhite);
}

// A part asked for and then left (the camera zooms out before a worker's part is taken) is not
// looked up as a sprite of its own, and it goes like any picture nobody asks for.
TEST_F(ZoomingWindowCacheTest, APartLeftUnderWayIsNoSpriteNameAndGoes) {
    write_sprite("t/quarters", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="700">
      <rect x="0" y="0" width="1000" height="700" fill="#ff0000"/></svg>)");
    make_camera();
    sprite("Backdrop", "t/quarters", {2, 1, 0});
    render();
    set_zoom(1.25f);
    for (int i = 0; i < 40 && cache().prefetches_pending() == 0; ++i) render();
    ASSERT_EQ(cache().prefetches_pending(), 1u) << "the part was never asked for";
    set_zoom(5);
    eng::log().clear();
    for (int i = 0; i < 160; ++i) render();
    for (const auto& line : eng::log().lines()) EXPECT_EQ(line.find("error:"), std::string::npos) << line;
    EXPECT_EQ(cache().prefetches_pending(), 0u);
    EXPECT_EQ(cache().stats().parts_made, 0);
}

}  // namespace
