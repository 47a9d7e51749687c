#include "engine/app/runner.hpp"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "engine/app/options.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/automation/driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"

namespace eng {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void on_signal(int) { g_interrupted = 1; }

constexpr double kHeadlessFrame = 1.0 / 60.0;

std::string default_assets_dir() {
    if (char* base = SDL_GetBasePath()) {
        std::string dir = std::string(base) + "assets";
        SDL_free(base);
        return dir;
    }
    return "assets";
}

std::string default_data_dir() {
    if (char* pref = SDL_GetPrefPath("PlaygroundHelper", "PlaygroundHelper")) {
        std::string dir(pref);
        SDL_free(pref);
        if (!dir.empty() && dir.back() == '/') dir.pop_back();
        return dir;
    }
    return ".";
}

// Runs driver commands from a stream until it ends or the driver quits.
void run_driver(Driver& driver, std::istream& in) {
    std::string line;
    while (!driver.quit_requested() && !g_interrupted && std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::cout << driver.handle(line) << std::endl;
    }
}

}  // namespace

int run_app(int argc, char** argv, void (*register_game_components)()) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = parse_options(args, error);
    if (!options) {
        std::fprintf(stderr, "playground: %s\n\n%s", error.c_str(), usage());
        return 2;
    }
    if (options->help) {
        std::fputs(usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("playground %s\n", PLAYGROUND_VERSION);
        return 0;
    }
    if (options->headless) {
        // No device is touched headless; the dummy drivers keep SDL quiet.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    register_game_components();
    EngineConfig config;
    config.assets_dir = options->assets_dir.empty() ? default_assets_dir() : options->assets_dir;
    config.data_dir = options->data_dir.empty() ? default_data_dir() : options->data_dir;
    config.seed = options->seed;
    config.headless = options->headless;
    config.ads_mode = options->ads;
    config.offline = options->offline;
    log().set_echo(!options->automation);  // the driver's stdout carries JSON only

    Engine engine(config);
    try {
        engine.scenes().read_build_list();
        engine.scenes().load_now(options->scene.empty() ? engine.scenes().boot_scene() : options->scene);
    } catch (const SceneError& e) {
        std::fprintf(stderr, "playground: %s\n", e.what());
        return 3;
    }

    if (!options->headless) {
        std::fprintf(stderr, "playground: the window backend is not built yet; run with --headless\n");
        return 1;
    }

    Driver::Hooks hooks;
    hooks.run_frame = [&] { engine.frame(kHeadlessFrame); };
    hooks.sounds = [&] { return engine.audio().playing(); };
    Driver driver(engine, hooks);

    if (options->automation) {
        run_driver(driver, std::cin);
    } else if (!options->script.empty()) {
        std::ifstream in(options->script);
        if (!in) {
            std::fprintf(stderr, "playground: cannot read script %s\n", options->script.c_str());
            return 2;
        }
        run_driver(driver, in);
    } else {
        while (!engine.screen().quit_requested && !g_interrupted && engine.fatal_error().empty())
            engine.frame(kHeadlessFrame);
    }
    engine.settings().flush();
    if (!engine.fatal_error().empty()) {
        std::fprintf(stderr, "playground: %s\n", engine.fatal_error().c_str());
        return 3;
    }
    return 0;
}

}  // namespace eng
