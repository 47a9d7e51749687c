#include "engine/app/scene_prefetch.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/files.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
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

}  // namespace
