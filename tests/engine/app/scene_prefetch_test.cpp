#include "engine/app/scene_prefetch.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/files.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/scene_pictures.hpp"
#include "support/engine_fixture.hpp"

namespace {

class ScenePrefetchTest : public testing_support::EngineTest {};

// Made ahead from the file alone, a real scene's pictures are the ones its first frame draws, at
// the sizes it draws them: that frame makes none and waits for none.
TEST_F(ScenePrefetchTest, EveryBuiltSceneOpensOnPicturesMadeAheadFromItsFile) {
    eng::OffscreenCanvas canvas(1200, 800);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    eng::TextureCache& cache = canvas.renderer().textures();
    const eng::Viewport vp = eng::Viewport::letterbox(1200, 800, 1.5f);
    engine().scenes().read_build_list();
    for (const std::string& name : engine().scenes().build_list()) {
        engine().scenes().load_now("Demo");  // a scene with none of the others' backdrops
        canvas.render(engine());
        const std::string file = engine().scenes().scene_file(name);
        const auto text = eng::read_file(file);
        ASSERT_TRUE(text) << file;
        const eng::ScenePictures pictures = eng::scene_pictures(*eng::SceneLoader::parse(*text, file));
        EXPECT_FALSE(pictures.sprites.empty()) << name;
        (void)eng::prefetch_scene_pictures(pictures, cache, vp);
        cache.wait_for_workers();
        // Made, they are uploaded a budget a frame, within the frames a load may wait.
        int frames = 1;
        while (!eng::prefetch_scene_pictures(pictures, cache, vp) && frames < eng::SceneManager::kMaxLoadWaitFrames) {
            cache.end_frame();
            ++frames;
        }
        EXPECT_TRUE(eng::prefetch_scene_pictures(pictures, cache, vp)) << name << ": all made";
        const int unready = cache.stats().drawn_unready;
        engine().scenes().load_now(name);
        canvas.render(engine());
        EXPECT_EQ(cache.stats().drawn_unready - unready, 0) << name;
    }
}

// A real scene's hidden intro panel, which a tap shows moments after it opens, is made ahead with
// the scene's first pictures, at the size it shows at, but the load does not wait for it.
TEST_F(ScenePrefetchTest, ASceneHiddenPanelIsMadeAheadWithoutHoldingTheLoad) {
    eng::OffscreenCanvas canvas(1200, 800);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    eng::TextureCache& cache = canvas.renderer().textures();
    const eng::Viewport vp = eng::Viewport::letterbox(1200, 800, 1.5f);
    engine().scenes().read_build_list();
    engine().scenes().load_now("Demo");
    canvas.render(engine());
    const std::string file = engine().scenes().scene_file("5Selection");
    const auto text = eng::read_file(file);
    ASSERT_TRUE(text) << file;
    eng::ScenePictures pictures = eng::scene_pictures(*eng::SceneLoader::parse(*text, file));
    const auto panel = std::find_if(pictures.hidden.begin(), pictures.hidden.end(),
                                    [](const eng::ScenePicture& p) { return p.sprite == "frontend/intro_back"; });
    ASSERT_NE(panel, pictures.hidden.end());
    pictures.sprites.clear();  // only the hidden ones: nothing for the load to wait for
    const std::size_t before = cache.prefetches_pending();
    EXPECT_TRUE(eng::prefetch_scene_pictures(pictures, cache, vp));
    EXPECT_GT(cache.prefetches_pending(), before);
    cache.wait_for_workers();
    // The panel as the scene shows it: 1200 x 800, which it finds made.
    const int rasterised = cache.stats().svg_rasterised;
    const int unready = cache.stats().drawn_unready;
    const eng::Texture* back = cache.sprite("frontend/intro_back", 80);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 1200);
    EXPECT_EQ(cache.stats().svg_rasterised, rasterised + 1);
    EXPECT_EQ(cache.stats().drawn_unready, unready);
}

// A scene's opening pictures are uploaded over the frames its load waits, within a budget a
// frame, not all in its first frame: that frame uploads none of them.
TEST_F(ScenePrefetchTest, ASceneOpeningSpreadsItsUploadsOverTheFramesItsLoadWaits) {
    eng::OffscreenCanvas canvas(1200, 800);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    eng::TextureCache& cache = canvas.renderer().textures();
    const eng::Viewport vp = eng::Viewport::letterbox(1200, 800, 1.5f);
    engine().scenes().read_build_list();
    engine().scenes().load_now("Demo");
    canvas.render(engine());
    engine().scenes().ready_to_load = [&](const eng::SceneData& next) {
        return eng::prefetch_scene_pictures(eng::scene_pictures(next), cache, vp);
    };
    engine().scenes().load("1Mainmenu");
    struct Frame {
        int uploads = 0;
        long pixels = 0;
    };
    std::vector<Frame> waiting;
    while (engine().scenes().current() != "1Mainmenu") {
        ASSERT_LE(waiting.size(), static_cast<std::size_t>(eng::SceneManager::kMaxLoadWaitFrames));
        cache.wait_for_workers();  // so only the budget holds uploads back, whatever the machine's speed
        const eng::TextureStats before = cache.stats();
        engine().frame(1.0 / 60);
        waiting.push_back({cache.stats().uploads - before.uploads, cache.stats().uploaded_pixels - before.uploaded_pixels});
        if (engine().scenes().current() != "1Mainmenu") canvas.render(engine());
    }
    engine().scenes().ready_to_load = nullptr;
    const eng::TextureStats before_first = cache.stats();
    canvas.render(engine());
    EXPECT_EQ(cache.stats().svg_rasterised, before_first.svg_rasterised) << "the first frame made a picture";
    EXPECT_EQ(cache.stats().drawn_unready, before_first.drawn_unready);

    long total = 0;
    int frames_uploading = 0;
    for (std::size_t f = 0; f < waiting.size(); ++f) {
        total += waiting[f].pixels;
        frames_uploading += waiting[f].uploads > 0;
        EXPECT_TRUE(waiting[f].uploads <= 1 || waiting[f].pixels <= eng::SizeSchedule::kUploadPixelsPerFrame)
            << "frame " << f << ": " << waiting[f].uploads << " uploads, " << waiting[f].pixels << " pixels";
    }
    ASSERT_GT(total, 2 * eng::SizeSchedule::kUploadPixelsPerFrame) << "the menu opens on more than two frames' worth";
    EXPECT_GE(frames_uploading, 3);
    EXPECT_EQ(cache.stats().uploaded_ahead, before_first.uploaded_ahead);
    EXPECT_GT(cache.stats().uploaded_ahead, 0);
}

}  // namespace
