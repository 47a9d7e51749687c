// A scrolling background: one full-screen quad whose shared material offset moves every frame,
// cut at the wrap seams and drawn textured. Measured as building the triangles, and as drawing
// with the software renderer and (under xvfb-run) a window's accelerated renderer, each set
// against two bare SDL loops with the same texture: the same triangles in one geometry call,
// and plain copies of the picture over the same area (the floor for any way of drawing it).
#include <benchmark/benchmark.h>

#include "bench_target.hpp"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/core/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite_catalog.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/scene/scene_loader.hpp"

namespace {

// At 80 pixels per unit this viewport shows 15 x 10 units, the size of the quad in the scene text,
// so the quad fills the picture exactly.
constexpr int kW = 1200, kH = 800;

// One engine with a camera and the textured quad. The mesh and camera pointers point into the
// engine's world, so they are valid only while this object lives.
struct Scene {
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<eng::Material> sky = std::make_shared<eng::Material>("BenchSky");
    eng::MeshRenderer* mesh = nullptr;
    eng::Camera* camera = nullptr;

    Scene() {
        eng::EngineConfig c;
        c.assets_dir = PLAYGROUND_ASSETS_DIR;
        engine = std::make_unique<eng::Engine>(c, eng::desktop::install());
        sky->texture = "common/panel";
        // Three repeats over 15 units make each one 5 units wide, or 400 pixels; the bare SDL
        // loops below rely on that width.
        sky->tiling = {3, 1};
        // The scene text refers to the material by this name. The benchmarks keep the sky pointer
        // and scroll the quad through it, without touching the mesh.
        eng::materials().put(sky);
        const char* text = R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
          {"name": "Back", "components": [{"type": "MeshRenderer", "material": "BenchSky", "size": [15, 10]}]}]})";
        eng::SceneLoader::instantiate(*eng::SceneLoader::parse(text, "bench"), engine->world());
        mesh = &engine->world().find("Back").get<eng::MeshRenderer>();
        camera = &engine->world().find("Camera").get<eng::Camera>();
    }
    // Building triangles needs only the camera and viewport, so both arguments may be null for
    // that; drawing is given a real renderer and cache.
    eng::RenderContext context(SDL_Renderer* r, eng::TextureCache* cache) const {
        eng::RenderContext ctx;
        ctx.renderer = r;
        ctx.camera = camera;
        ctx.viewport = {0, 0, kW, kH};
        ctx.pixels_per_unit = camera->pixels_per_unit(ctx.viewport);
        ctx.textures = cache;
        return ctx;
    }
};

void BM_BuildScrollingQuad(benchmark::State& state) {
    Scene s;
    const eng::RenderContext ctx = s.context(nullptr, nullptr);
    eng::Geometry g;
    float x = 0;
    for (auto _ : state) {
        // Moving the offset each iteration shifts the seams, so no two builds get the same input.
        // The constant 0.25 also puts a seam across the height, which the drawing benchmarks leave
        // out.
        s.sky->set_texture_offset({x += 0.013f, 0.25f});
        s.mesh->build_geometry(ctx, g);
        benchmark::DoNotOptimize(g.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(g.indices.size() / 3);
}
BENCHMARK(BM_BuildScrollingQuad)->Unit(benchmark::kMicrosecond);

struct Target : BenchTarget {
    std::unique_ptr<eng::TextureCache> cache;
    explicit Target(bool windowed) : BenchTarget(windowed, kW, kH) {
        // Without a renderer the cache stays null, so callers check the renderer and skip the run
        // before using either.
        if (!renderer) return;
        cache = std::make_unique<eng::TextureCache>(renderer);
        cache->set_assets_dir(PLAYGROUND_ASSETS_DIR);
        // 800 / 10 gives 80 pixels per unit, the same scale the camera's view has at this height.
        cache->set_base_pixels_per_unit(kH / 10.0f);
    }
    ~Target() { cache.reset(); }  // textures go before their renderer
};

void BM_DrawEngine(benchmark::State& state, bool windowed) {
    Target t(windowed);
    if (!t.renderer) return state.SkipWithError(t.error.c_str());
    Scene s;
    eng::RenderContext ctx = s.context(t.renderer, t.cache.get());
    float x = 0;
    for (auto _ : state) {
        s.sky->set_texture_offset({x += 0.013f, 0});
        SDL_RenderClear(t.renderer);
        s.mesh->draw(ctx);
        t.finish();
    }
}
BENCHMARK_CAPTURE(BM_DrawEngine, software, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawEngine, window, true)->Unit(benchmark::kMillisecond);

// The geometry is built once, before timing, so the loop measures SDL alone. The offset has to be
// set before the build because the texture coordinates come from it.
void BM_DrawBareSdl(benchmark::State& state, bool windowed) {
    Target t(windowed);
    if (!t.renderer) return state.SkipWithError(t.error.c_str());
    Scene s;
    // A shift of 0.4 splits the three repeats into pieces of 0.6, 1, 1 and 0.4 across, so the
    // partial pieces at the edges are drawn too.
    s.sky->set_texture_offset({0.4f, 0});
    eng::Geometry g;
    s.mesh->build_geometry(s.context(nullptr, nullptr), g);
    // The raster the engine picks: one repeat (15 / 3 units at 80 px per unit) across.
    const float natural = eng::sprite_natural_size("common/panel").x;
    // The second argument is a scale: a natural width of 200 would give 2. A width of zero skips
    // the division and ends in the error below.
    const eng::Texture* tex = natural > 0 ? t.cache->sprite("common/panel", 400.0f / natural) : nullptr;
    if (!tex) return state.SkipWithError("no common/panel sprite");
    std::vector<SDL_Vertex> v;
    // Full white leaves the texture's colours unchanged.
    for (const auto& p : g.vertices) v.push_back({{p.pos.x, p.pos.y}, {255, 255, 255, 255}, {p.uv.x, p.uv.y}});
    for (auto _ : state) {
        SDL_RenderClear(t.renderer);
        SDL_RenderGeometry(t.renderer, tex->texture, v.data(), static_cast<int>(v.size()), g.indices.data(),
                           static_cast<int>(g.indices.size()));
        t.finish();
    }
}
BENCHMARK_CAPTURE(BM_DrawBareSdl, software, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawBareSdl, window, true)->Unit(benchmark::kMillisecond);

void BM_CopyBareSdl(benchmark::State& state, bool windowed) {
    Target t(windowed);
    if (!t.renderer) return state.SkipWithError(t.error.c_str());
    Scene s;
    const float natural = eng::sprite_natural_size("common/panel").x;
    const eng::Texture* tex = natural > 0 ? t.cache->sprite("common/panel", 400.0f / natural) : nullptr;
    if (!tex) return state.SkipWithError("no common/panel sprite");
    for (auto _ : state) {
        SDL_RenderClear(t.renderer);
        // Destinations start at 0, 400 and 800 and together cover the 1200 pixels, with no offset
        // and so no cut pieces.
        for (int i = 0; i < 3; ++i) {
            const SDL_Rect dst{i * 400, 0, 400, kH};
            SDL_RenderCopy(t.renderer, tex->texture, nullptr, &dst);
        }
        t.finish();
    }
}
BENCHMARK_CAPTURE(BM_CopyBareSdl, software, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CopyBareSdl, window, true)->Unit(benchmark::kMillisecond);

}  // namespace
