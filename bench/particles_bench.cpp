// Particle cost per frame for the reward bursts: simulation, building the triangles, and drawing
// them with SDL's software renderer (what headless screenshots use) and, when a display is
// there (run under xvfb-run), with a window's accelerated renderer. Each draw is set against a
// bare SDL loop that submits the same triangles, so what the engine adds on top shows.
#include <benchmark/benchmark.h>

#include "bench_target.hpp"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/core/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particles.hpp"
#include "engine/scene/scene_loader.hpp"

namespace {

constexpr int kW = 1200, kH = 800;

// An engine with one camera and one looping system holding `count` live particles.
struct Scene {
    std::unique_ptr<eng::Engine> engine;
    eng::ParticleSystem* ps = nullptr;
    eng::Camera* camera = nullptr;

    Scene(int count, const char* shape) {
        eng::EngineConfig c;
        c.assets_dir = PLAYGROUND_ASSETS_DIR;
        engine = std::make_unique<eng::Engine>(c, eng::desktop::install());
        const std::string text = R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
          {"name": "Fx", "components": [{"type": "ParticleSystem", "loop": true, "duration": 1, "lifetime": 1,
            "emissionRate": )" + std::to_string(count) + R"(, "maxParticles": )" + std::to_string(count) +
                                 R"(, "startSpeed": 4, "speedVariation": 0.6, "gravity": 3, "drag": 1, "spin": 300,
            "startSize": 0.4, "endSize": 0.2, "endColor": "#ffffff00", "outline": "#2b2d42", "shape": ")" + shape +
                                 R"(", "palette": ["#ffd23f", "#f25f5c", "#9b5de5", "#2e86de"]}]}]})";
        eng::SceneLoader::instantiate(*eng::SceneLoader::parse(text, "bench"), engine->world());
        for (int i = 0; i < 90; ++i) engine->frame(1.0 / 60.0);  // a steady state: as many born as die
        ps = &engine->world().find("Fx").get<eng::ParticleSystem>();
        camera = &engine->world().find("Camera").get<eng::Camera>();
    }
    eng::RenderContext context(SDL_Renderer* r) const {
        eng::RenderContext ctx;
        ctx.renderer = r;
        ctx.camera = camera;
        ctx.viewport = {0, 0, kW, kH};
        ctx.pixels_per_unit = camera->pixels_per_unit(ctx.viewport);
        return ctx;
    }
};

void BM_Simulate(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), "confetti");
    for (auto _ : state) s.ps->simulate(1.0f / 60.0f);
    state.counters["alive"] = static_cast<double>(s.ps->particle_count());
}
BENCHMARK(BM_Simulate)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BuildTriangles(benchmark::State& state, const char* shape) {
    Scene s(200, shape);
    const eng::RenderContext ctx = s.context(nullptr);
    eng::Geometry g;
    for (auto _ : state) {
        s.ps->build_geometry(ctx, g);
        benchmark::DoNotOptimize(g.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(g.indices.size() / 3);
}
BENCHMARK_CAPTURE(BM_BuildTriangles, star, "star")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildTriangles, confetti, "confetti")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildTriangles, circle, "circle")->Unit(benchmark::kMicrosecond);

// A render target: the software renderer on a surface, or a window's renderer.
struct Target : BenchTarget {
    explicit Target(bool windowed) : BenchTarget(windowed, kW, kH) {}
};

void BM_DrawEngine(benchmark::State& state, bool windowed) {
    Target t(windowed);
    if (!t.renderer) return state.SkipWithError(t.error.c_str());
    Scene s(200, "confetti");
    eng::RenderContext ctx = s.context(t.renderer);
    for (auto _ : state) {
        SDL_RenderClear(t.renderer);
        s.ps->draw(ctx);
        t.finish();
    }
}
BENCHMARK_CAPTURE(BM_DrawEngine, software, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawEngine, window, true)->Unit(benchmark::kMillisecond);

// The same triangles, made once and handed straight to SDL.
void BM_DrawBareSdl(benchmark::State& state, bool windowed) {
    Target t(windowed);
    if (!t.renderer) return state.SkipWithError(t.error.c_str());
    Scene s(200, "confetti");
    eng::Geometry g;
    s.ps->build_geometry(s.context(nullptr), g);
    auto byte = [](float c) { return static_cast<Uint8>(c * 255.0f + 0.5f); };  // rounded, as the engine does
    std::vector<SDL_Vertex> v;
    for (const auto& p : g.vertices)
        v.push_back({{p.pos.x, p.pos.y}, {byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a)}, {p.uv.x, p.uv.y}});
    SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_RenderClear(t.renderer);
        SDL_RenderGeometry(t.renderer, nullptr, v.data(), static_cast<int>(v.size()), g.indices.data(),
                           static_cast<int>(g.indices.size()));
        t.finish();
    }
}
BENCHMARK_CAPTURE(BM_DrawBareSdl, software, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawBareSdl, window, true)->Unit(benchmark::kMillisecond);

}  // namespace
