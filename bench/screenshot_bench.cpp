// Screenshots of the lawn at 1200x800: the PNG encoding of its picture alone, beside a standard
// PNG writer's (SDL_image's, zlib at its default level) for size and time, and a whole shot of a
// frame that has not changed since the last one (its drawing and encoding are kept).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/png_file.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/register_game.hpp"

namespace {

struct Lawn {
    Lawn() {
        game::register_game_components();
        data = (std::filesystem::temp_directory_path() / "screenshot_bench").string();
        std::filesystem::create_directories(data);
        eng::EngineConfig c;
        c.assets_dir = PLAYGROUND_ASSETS_DIR;
        c.data_dir = data;
        engine = std::make_unique<eng::Engine>(c, eng::desktop::install());
        engine->scenes().read_build_list();
        engine->scenes().load_now("Ground");
        for (int i = 0; i < 60; ++i) engine->frame(1.0 / 60.0);
        canvas.render(*engine);
    }
    std::string data;
    std::unique_ptr<eng::Engine> engine;
    eng::OffscreenCanvas canvas{1200, 800};
};

// Built on the first call and then shared. Both benchmarks call it before their loops, so the
// loading is not timed, and neither advances the engine, so they work from the same frame.
Lawn& lawn() {
    static Lawn l;
    return l;
}

// The lawn's picture as a surface of its own (the caller frees it).
SDL_Surface* lawn_picture() {
    Lawn& l = lawn();
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, 1200, 800, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1200; ++x) {
            const eng::Color c = l.canvas.pixel(x, y);
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch)[x] =
                0xff000000u | static_cast<Uint32>(c.r * 255 + 0.5f) << 16 | static_cast<Uint32>(c.g * 255 + 0.5f) << 8 |
                static_cast<Uint32>(c.b * 255 + 0.5f);
        }
    return copy;
}

void BM_EncodeLawnPicture(benchmark::State& state) {
    SDL_Surface* copy = lawn_picture();
    eng::ByteBuffer bytes;
    std::string error;
    for (auto _ : state) {
        if (!eng::encode_png(*copy, bytes, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    SDL_FreeSurface(copy);
}
BENCHMARK(BM_EncodeLawnPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture by a standard PNG writer, into memory: the size and time ours is held against.
void BM_EncodeLawnPictureStandardWriter(benchmark::State& state) {
    SDL_Surface* copy = lawn_picture();
    std::vector<char> buffer(8 << 20);
    Sint64 size = 0;
    for (auto _ : state) {
        SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
        if (IMG_SavePNG_RW(copy, rw, 0) != 0) state.SkipWithError(IMG_GetError());
        size = SDL_RWtell(rw);
        SDL_RWclose(rw);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
    SDL_FreeSurface(copy);
}
BENCHMARK(BM_EncodeLawnPictureStandardWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShotOfAStillFrame(benchmark::State& state) {
    Lawn& l = lawn();
    const std::string path = l.data + "/still.png";
    std::string error;
    for (auto _ : state) {
        l.canvas.render(*l.engine);
        if (!l.canvas.save_png(path, &error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_ShotOfAStillFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
