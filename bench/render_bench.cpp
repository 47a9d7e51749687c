// Frame cost of 150 alpha-blended sprites through the engine's renderer, each against a bare SDL
// loop drawing the same textures the same way (software renderer at 1200x800, and the window
// under a display if there is one); and the cold start to the demo scene's first picture.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/backend/sdl/window.hpp"
#include "engine/base/files.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_catalog.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSprites = 150;
constexpr const char* kNames[] = {"common/circle", "common/star"};

struct Placement {
    float x, y, angle;
    int sprite;
};

// The same 150 spots for both loops: random over the 15 x 10 view, 1 unit (80 px) each.
std::vector<Placement> placements(bool rotated) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-7, 7), y(-4.5f, 4.5f), a(0, 360);
    std::vector<Placement> out;
    for (int i = 0; i < kSprites; ++i) out.push_back({x(rng), y(rng), rotated ? a(rng) : 0.0f, i % 2});
    return out;
}

eng::EngineConfig bench_config() {
    eng::EngineConfig c;
    c.assets_dir = PLAYGROUND_ASSETS_DIR;
    return c;
}

// Every frame both loops draw a fading tint that differs from the last frame's, so no picture can
// be skipped as a repeat of the one before.
constexpr std::uint8_t kAlpha[] = {217, 214};

std::vector<eng::Sprite*> build_scene(eng::Engine& engine, const std::vector<Placement>& spots) {
    std::vector<eng::Sprite*> sprites;
    eng::GameObject& cam = engine.world().create("Main Camera");
    cam.set_tag("MainCamera");
    cam.add<eng::Camera>();
    for (const Placement& p : spots) {
        eng::GameObject& o = engine.world().create("S");
        o.transform().set_local_position({p.x, p.y, 0});
        o.transform().set_local_euler({0, 0, p.angle});
        auto& s = o.add<eng::Sprite>();
        s.set_sprite(kNames[p.sprite]);
        s.color = {1, 0.8f, 0.6f, kAlpha[0] / 255.0f};
        sprites.push_back(&s);
    }
    engine.frame(1.0 / 60);
    return sprites;
}

void set_alpha(const std::vector<eng::Sprite*>& sprites, int frame) {
    for (eng::Sprite* s : sprites) s->color.a = kAlpha[frame % 2] / 255.0f;
}

// The bare loop: SDL calls only, textures rasterised once at the drawn size.
class BareLoop {
public:
    explicit BareLoop(SDL_Renderer* r, const std::vector<Placement>& spots) : r_(r), spots_(spots) {
        for (const char* name : kNames) {
            const auto svg = eng::read_file(std::string(PLAYGROUND_ASSETS_DIR) + "/sprites/" + name + ".svg");
            SDL_Surface* s = IMG_LoadSizedSVG_RW(SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size())), 80, 0);
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // as the engine's, so turns are smoothed alike
            size_.push_back({s->w, s->h});
            SDL_FreeSurface(s);
            textures_.push_back(t);
        }
    }
    ~BareLoop() {
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    }
    void frame() {
        SDL_SetRenderDrawColor(r_, 135, 206, 235, 255);
        SDL_RenderClear(r_);
        for (const Placement& p : spots_) {
            SDL_Texture* t = textures_[static_cast<std::size_t>(p.sprite)];
            SDL_SetTextureColorMod(t, 255, 204, 153);
            SDL_SetTextureAlphaMod(t, kAlpha[frame_ % 2]);
            const auto [w, h] = size_[static_cast<std::size_t>(p.sprite)];
            const SDL_FRect dst{600 + p.x * 80 - w / 2.0f, 400 - p.y * 80 - h / 2.0f, static_cast<float>(w),
                                static_cast<float>(h)};
            if (p.angle == 0) SDL_RenderCopyF(r_, t, nullptr, &dst);
            else SDL_RenderCopyExF(r_, t, nullptr, &dst, -p.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r_);
        ++frame_;
    }

private:
    int frame_ = 0;
    SDL_Renderer* r_;
    std::vector<Placement> spots_;
    std::vector<SDL_Texture*> textures_;
    std::vector<std::pair<int, int>> size_;
};

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

void report(benchmark::State& state, double engine_ms, double bare_ms) {
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine_ms / n;
    state.counters["bare_ms"] = bare_ms / n;
    state.counters["ratio"] = bare_ms > 0 ? engine_ms / bare_ms : 0;
}

// Times both loops in one run, taking turns at going first so neither pays for the other's
// queued GPU work.
template <typename EngineFrame, typename BareFrame>
void alternate(benchmark::State& state, EngineFrame&& engine_frame, BareFrame&& bare_frame) {
    double engine_ms = 0, bare_ms = 0;
    bool engine_first = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const auto t0 = Clock::now();
            if (engine_first == (turn == 0)) {
                engine_frame();
                engine_ms += ms_since(t0);
            } else {
                bare_frame();
                bare_ms += ms_since(t0);
            }
        }
        engine_first = !engine_first;
    }
    report(state, engine_ms, bare_ms);
}

// Software renderer on a 1200x800 surface, as headless shots draw.
void BM_Software150Sprites_EngineVsBare(benchmark::State& state) {
    const auto spots = placements(state.range(0) != 0);
    eng::Engine engine(bench_config(), eng::desktop::install());
    const auto sprites = build_scene(engine, spots);
    eng::OffscreenCanvas canvas(1200, 800);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1200, 800, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* bare_renderer = SDL_CreateSoftwareRenderer(surface);
    {
        BareLoop bare(bare_renderer, spots);
        canvas.render(engine);  // textures made before timing starts, as in the bare loop
        bare.frame();
        int frame = 1;
        alternate(
            state, [&] { set_alpha(sprites, frame++); canvas.render(engine); }, [&] { bare.frame(); });
    }
    SDL_DestroyRenderer(bare_renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_Software150Sprites_EngineVsBare)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The real window (GPU renderer) when a display is there, e.g. under xvfb-run.
void BM_Window150Sprites_EngineVsBare(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run -s '-screen 0 1200x800x24')");
        for (auto _ : state) {
        }
        return;
    }
    const auto spots = placements(state.range(0) != 0);
    eng::Engine engine(bench_config(), eng::desktop::install());
    const auto sprites = build_scene(engine, spots);
    eng::WindowOptions options;
    options.vsync = false;
    std::string error;
    auto window = eng::Window::open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    (void)window->pump(engine);
    {
        BareLoop bare(window->sdl_renderer(), spots);
        window->render(engine);
        bare.frame();
        int frame = 1;
        alternate(
            state, [&] { set_alpha(sprites, frame++); window->render(engine); }, [&] { bare.frame(); });
    }
}
BENCHMARK(BM_Window150Sprites_EngineVsBare)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// From nothing to the demo scene's first picture: engine, scene file, first frame, every sprite
// and label rasterised into a fresh offscreen picture. Sprite headers are read afresh too.
void BM_ColdStartToDemoFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        eng::sprite_catalog().clear();
        eng::Engine engine(bench_config(), eng::desktop::install());
        engine.scenes().load_now("Demo");
        engine.frame(1.0 / 60);
        eng::OffscreenCanvas canvas(1200, 800);
        canvas.render(engine);
        benchmark::DoNotOptimize(canvas.pixel(600, 400));
    }
}
BENCHMARK(BM_ColdStartToDemoFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
