#include "engine/app/game_session.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/app/data_folder.hpp"
#include "engine/app/engine.hpp"
#include "engine/app/options.hpp"
#include "engine/app/scene_prefetch.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/automation/driver.hpp"
#include "engine/backend/sdl/window.hpp"
#include "engine/base/files.hpp"
#include "engine/base/frame_trace.hpp"
#include "engine/base/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/service_host.hpp"

namespace eng {
namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

}  // namespace

// Beside the executable in a build; under share/ when installed (PREFIX/bin/playground-helper).
std::string default_assets_dir() {
    char* base = SDL_GetBasePath();
    if (!base) return "assets";
    const std::string dir(base);
    SDL_free(base);
    for (const std::string& candidate : {dir + "assets", dir + "../share/playground-helper/assets"})
        if (file_exists(candidate + "/scenes/scenes.json")) return candidate;
    return dir + "assets";
}

namespace {

// A different seed at each launch, from the wall clock's nanoseconds folded into 32 bits.
std::uint32_t clock_seed() {
    const auto ns = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ns ^ (ns >> 32));
}

// Empty when there is no folder to keep progress in: it is then kept in memory for the run.
std::string default_data_dir() {
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    const std::optional<std::string> dir = xdg_data_folder([](const char* name) { return std::getenv(name); });
#else
    std::optional<std::string> dir;
    if (char* pref = SDL_GetPrefPath("PlaygroundHelper", "PlaygroundHelper")) {
        dir = pref;
        SDL_free(pref);
        if (!dir->empty() && dir->back() == '/') dir->pop_back();
    }
#endif
    if (dir) return *dir;
    std::fprintf(stderr,
                 "playground-helper: no folder to keep progress in (XDG_DATA_HOME and HOME are unset, empty or not "
                 "absolute); progress is kept in memory for this run only\n");
    return "";
}

}  // namespace

// In the window a change of scene waits, the old one going on, until the pictures the new one
// opens with are made: its first frame then waits for no worker. The scene's pictures are read
// from its file once per load, not again each frame it waits.
struct GameSession::Prefetch {
    SceneManager& scenes;
    const SceneData* pictures_of = nullptr;
    ScenePictures next_pictures;
    ~Prefetch() { scenes.ready_to_load = nullptr; }
};

std::unique_ptr<GameSession> GameSession::start(const Options& options, const Program& program, int& status) {
    std::unique_ptr<GameSession> session(new GameSession());
    std::optional<TracePhase> setup_phase(std::in_place, "engine setup");
    program.register_game_components();
    EngineConfig config;
    config.assets_dir = options.assets_dir.empty() ? default_assets_dir() : options.assets_dir;
    // A monkey never touches the player's own settings unless it is given a folder.
    config.data_dir = !options.data_dir.empty() ? options.data_dir : options.monkey > 0 ? "" : default_data_dir();
    config.seed = options.seed;
    // A monkey run replays from its seed alone, the gate's sums included.
    if (!options.seed_given && options.monkey == 0) config.gate_seed = clock_seed();
    config.headless = options.headless;
    config.save_settings = program.save_settings;
    // A normal run writes out only warnings and errors. The driver's and the monkey's callers read
    // what they need from stdout and would not drain a busy stderr.
    log().set_echo(options.verbose ? Log::Echo::Everything
                   : options.automation || options.monkey > 0 ? Log::Echo::Nothing
                                                              : Log::Echo::Problems);

    session->engine_ = std::make_unique<Engine>(config, program.platform_for(options));
    Engine& engine = *session->engine_;
    setup_phase.reset();
    try {
        TracePhase p("boot scene");
        engine.scenes().read_build_list();
        engine.scenes().load_now(options.scene.empty() ? engine.scenes().boot_scene() : options.scene);
    } catch (const std::exception& e) {
        log().fatal(e.what());
        status = 3;
        return nullptr;
    }

    if (!options.headless && options.monkey == 0) {
        WindowOptions wo;
        wo.fullscreen = options.fullscreen;
        // The first frame's pictures are made on workers while the window opens.
        auto early = std::make_unique<Renderer>(nullptr);
        {
            TracePhase p("prefetch");
            early->prefetch(engine, Viewport::letterbox(static_cast<float>(wo.width), static_cast<float>(wo.height), 1.5f));
        }
        std::string error;
        {
            TracePhase p("window open");
            session->window_ = Window::open(wo, error, std::move(early));
        }
        if (!session->window_) {
            log().fatal(error);
            status = 1;
            return nullptr;
        }
        session->prefetch_.reset(new Prefetch{engine.scenes()});
        session->watch_scene_loads();
    }

    Driver::Hooks hooks;
    hooks.run_frame = [s = session.get()] { s->driver_frame(); };
    hooks.sounds = [&engine] { return engine.audio().playing(); };
    hooks.heard = [&engine] { return engine.audio().heard(); };
    hooks.ads = [] { return ads_record_json(); };
    hooks.shot = [&engine](const std::string& file, std::string& why) { return save_screenshot(engine, file, &why); };
    session->driver_ = std::make_unique<Driver>(engine, hooks);
    session->last_ = SDL_GetPerformanceCounter();
    status = 0;
    return session;
}

GameSession::~GameSession() {
    // The driver and the window go before the engine they point into.
    driver_.reset();
    prefetch_.reset();
    window_.reset();
    engine_.reset();
}

void GameSession::watch_scene_loads() {
    engine_->scenes().ready_to_load = [this](const SceneData& next) {
        TracePhase p("next scene's pictures");
        Prefetch& f = *prefetch_;
        if (f.pictures_of != &next) {
            f.next_pictures = scene_pictures(next);
            f.pictures_of = &next;
        }
        return prefetch_scene_pictures(f.next_pictures, window_->renderer().textures(), engine_->screen().viewport);
    };
}

bool GameSession::running() const {
    return window_open_ && !engine_->screen().quit_requested && engine_->fatal_error().empty();
}

bool GameSession::frame() {
    if (!window_) {
        engine_->frame(kHeadlessFrame);
        return running();
    }
    {
        TracePhase p("events");
        window_open_ = window_->pump(*engine_) && window_open_;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    if (engine_->paused()) return running();  // in the background: no game clock, no drawing
    {
        TracePhase p("frame");
        engine_->frame(dt);
    }
    {
        TracePhase p("render");
        window_->render(*engine_);
    }
    FrameTrace::frame_done();
    // Sound is asked for once the first picture is out: the mixer library loads and the music is
    // made on workers, not while the window opens, and the device opens a frame or two later.
    if (!sound_asked_) {
        sound_asked_ = true;
        engine_->audio().open_device_when_loaded();
    }
    return running();
}

void GameSession::show() {
    if (!window_) return;
    window_open_ = window_->pump(*engine_) && window_open_;
    last_ = SDL_GetPerformanceCounter();
    window_->render(*engine_);
}

void GameSession::set_fixed_driver_frames(bool fixed) {
    fixed_driver_frames_ = fixed;
    if (fixed) {
        engine_->scenes().ready_to_load = nullptr;
    } else if (window_) {
        watch_scene_loads();
    }
}

void GameSession::driver_frame() {
    if (fixed_driver_frames_ || !window_) {
        engine_->frame(kHeadlessFrame);
        return;
    }
    frame();
    if (engine_->paused()) SDL_Delay(50);  // a native loop in the background: little CPU
}

int GameSession::finish() {
    engine_->settings().flush();
    if (!engine_->fatal_error().empty()) {
        log().fatal(engine_->fatal_error());
        return 3;
    }
    return 0;
}

}  // namespace eng
