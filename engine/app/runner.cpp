#include "engine/app/runner.hpp"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/app/engine.hpp"
#include "engine/app/monkey.hpp"
#include "engine/app/options.hpp"
#include "engine/app/scene_prefetch.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_export.hpp"
#include "engine/automation/driver.hpp"
#include "engine/backend/sdl/window.hpp"
#include "engine/base/errors.hpp"
#include "engine/base/files.hpp"
#include "engine/base/frame_trace.hpp"
#include "engine/base/memory.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/service_host.hpp"

namespace eng {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void on_signal(int) { g_interrupted = 1; }

constexpr double kHeadlessFrame = 1.0 / 60.0;

// Beside the executable in a build; under share/ when installed (PREFIX/bin/playground).
std::string default_assets_dir() {
    char* base = SDL_GetBasePath();
    if (!base) return "assets";
    const std::string dir(base);
    SDL_free(base);
    for (const std::string& candidate : {dir + "assets", dir + "../share/playground-helper/assets"})
        if (file_exists(candidate + "/scenes/scenes.json")) return candidate;
    return dir + "assets";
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

// A monkey run: one summary line, status 1 on a finding. A frame that does not end within a
// minute is a hang; the watchdog reports it and ends the process, since the frame never returns.
int run_monkey(Engine& engine, const Options& options) {
    Monkey monkey(engine, monkey_scenes(engine), options.seed);
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        long long last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long long now = monkey.progress();
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(60)) {
                std::printf("monkey: FOUND a hang: no frame ended for 60 s after frame %lld; seed %u\n", now, options.seed);
                std::fflush(stdout);
                std::_Exit(1);
            }
        }
    });
    const MonkeyReport report = monkey.run(options.monkey);
    done = true;
    watchdog.join();
    std::printf("%s\n", report.summary(options.seed).c_str());
    if (report.finding.empty()) return 0;
    std::fprintf(stderr, "replay: playground --headless --monkey %lld --seed %u\nlast log lines:\n", options.monkey, options.seed);
    const auto& lines = log().lines();
    for (std::size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i)
        std::fprintf(stderr, "  %s\n", lines[i].c_str());
    return 1;
}

}  // namespace

int run_app(int argc, char** argv, void (*register_game_components)()) {
    tune_allocator();  // before SDL, the GL driver or any worker thread allocates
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
    if (!options->export_sounds.empty()) {
        const std::string assets = options->assets_dir.empty() ? default_assets_dir() : options->assets_dir;
        const SoundExport result = export_sounds(assets + "/sounds", options->export_sounds);
        if (!result.error.empty()) {
            std::fprintf(stderr, "playground: %s\n", result.error.c_str());
            return 1;
        }
        std::printf("%zu sounds written to %s\n", result.written.size(), options->export_sounds.c_str());
        return 0;
    }
    if (options->headless) {
        // No device is touched headless; the dummy drivers keep SDL quiet.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Stopped (and written) by the guard on every way out of the run.
    struct TraceGuard {
        bool on = FrameTrace::start_from_env();
        ~TraceGuard() { FrameTrace::stop(); }
    } trace;
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    std::optional<TracePhase> setup_phase(std::in_place, "engine setup");
    register_game_components();
    EngineConfig config;
    config.assets_dir = options->assets_dir.empty() ? default_assets_dir() : options->assets_dir;
    // A monkey never touches the player's own settings unless it is given a folder.
    config.data_dir = !options->data_dir.empty() ? options->data_dir : options->monkey > 0 ? "" : default_data_dir();
    config.seed = options->seed;
    config.headless = options->headless;
    log().set_echo(!options->automation && options->monkey == 0);  // the driver's stdout carries JSON only

    desktop::DesktopOptions platform;
    platform.ads_mode = options->ads;
    platform.offline = options->offline;

    Engine engine(config, platform);
    setup_phase.reset();
    try {
        TracePhase p("boot scene");
        engine.scenes().read_build_list();
        engine.scenes().load_now(options->scene.empty() ? engine.scenes().boot_scene() : options->scene);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "playground: %s\n", e.what());
        return 3;
    }

    if (options->monkey > 0) {
        const int status = run_monkey(engine, *options);
        engine.settings().flush();
        return status;
    }

    std::unique_ptr<Window> window;
    if (!options->headless) {
        WindowOptions wo;
        wo.fullscreen = options->fullscreen;
        // The first frame's pictures are made on workers while the window opens.
        auto early = std::make_unique<Renderer>(nullptr);
        {
            TracePhase p("prefetch");
            early->prefetch(engine, Viewport::letterbox(static_cast<float>(wo.width), static_cast<float>(wo.height), 1.5f));
        }
        {
            TracePhase p("window open");
            window = Window::open(wo, error, std::move(early));
        }
        if (!window) {
            std::fprintf(stderr, "playground: %s\n", error.c_str());
            return 1;
        }
        TracePhase audio_phase("audio open");
        engine.audio().open_device();
    }

    // In the window a change of scene waits, the old one going on, until the pictures the new
    // one opens with are made: its first frame then waits for no worker.
    struct LoadGate {
        SceneManager& scenes;
        ~LoadGate() { scenes.ready_to_load = nullptr; }
    } gate{engine.scenes()};
    // The scene's pictures are read from its file once per load, not again each frame it waits.
    const SceneData* pictures_of = nullptr;
    ScenePictures next_pictures;
    if (window)
        engine.scenes().ready_to_load = [&](const SceneData& next) {
            TracePhase p("next scene's pictures");
            if (pictures_of != &next) {
                next_pictures = scene_pictures(next);
                pictures_of = &next;
            }
            return prefetch_scene_pictures(next_pictures, window->renderer().textures(), engine.screen().viewport);
        };

    // One frame of the run: fixed 1/60 s headless; in a window, wall time, paced by vsync.
    Uint64 last = SDL_GetPerformanceCounter();
    bool window_open = true;
    auto run_frame = [&] {
        if (!window) {
            engine.frame(kHeadlessFrame);
            return;
        }
        {
            TracePhase p("events");
            window_open = window->pump(engine) && window_open;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
        last = now;
        if (engine.paused()) {
            SDL_Delay(50);  // in the background: no game clock, no drawing, little CPU
            return;
        }
        {
            TracePhase p("frame");
            engine.frame(dt);
        }
        {
            TracePhase p("render");
            window->render(engine);
        }
        FrameTrace::frame_done();
    };
    auto running = [&] {
        return window_open && !engine.screen().quit_requested && !g_interrupted && engine.fatal_error().empty();
    };

    Driver::Hooks hooks;
    hooks.run_frame = run_frame;
    hooks.sounds = [&] { return engine.audio().playing(); };
    hooks.heard = [&] { return engine.audio().heard(); };
    hooks.ads = [] { return ads_record_json(); };
    hooks.shot = [&](const std::string& file, std::string& why) { return save_screenshot(engine, file, &why); };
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
        // A script in a window is a demo: the game stays up until it is closed, unless it quit.
        while (window && running() && !driver.quit_requested()) run_frame();
    } else {
        while (running()) run_frame();
    }
    engine.settings().flush();
    if (!engine.fatal_error().empty()) {
        std::fprintf(stderr, "playground: %s\n", engine.fatal_error().c_str());
        return 3;
    }
    return 0;
}

}  // namespace eng
