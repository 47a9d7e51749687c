#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/services/platform.hpp"
#include "engine/storage/settings_file.hpp"

namespace eng {

class Driver;
class Engine;
class Window;
struct Options;

// What `main` hands the runner: the game's component classes and the platform it runs on,
// chosen from the options (the desktop's `--ads` and `--offline`).
struct Program {
    void (*register_game_components)() = nullptr;
    InstallPlatform (*platform_for)(const Options& options) = nullptr;
    // How settings.json is written; empty: the file, atomically (a browser also stores it away).
    SaveFile save_settings;
};

// The game's assets: beside the executable in a build, under share/ when installed.
[[nodiscard]] std::string default_assets_dir();

// A started game: the engine on its boot scene, its window unless headless, and the driver on
// the same frames. frame() is one frame of play: a native loop calls it until it says the game
// is over; a browser calls it from its animation frames.
class GameSession {
public:
    // Null when the game cannot start; the reason is printed and `status` is the exit status.
    [[nodiscard]] static std::unique_ptr<GameSession> start(const Options& options, const Program& program,
                                                            int& status);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // One frame of play (wall time in a window, 1/60 s headless); false once the game is over.
    bool frame();
    // Only what the window shows: events pumped, the scene drawn, no game time (a stopped game
    // under the driver in a page).
    void show();
    [[nodiscard]] bool running() const;
    // Driver steps in a window run fixed 1/60 s frames at once, as headless, instead of
    // waiting on the display; and, as headless, a scene load does not wait for its pictures,
    // so a script plays frame for frame as it does there.
    void set_fixed_driver_frames(bool fixed);

    [[nodiscard]] Engine& engine() { return *engine_; }
    [[nodiscard]] Driver& driver() { return *driver_; }
    [[nodiscard]] Window* window() { return window_.get(); }
    // Writes what is pending; the exit status of the run.
    [[nodiscard]] int finish();

private:
    GameSession() = default;
    void driver_frame();
    void watch_scene_loads();  // in the window: a scene load waits for its first pictures

    struct Prefetch;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Prefetch> prefetch_;
    std::unique_ptr<Driver> driver_;
    std::uint64_t last_ = 0;
    bool window_open_ = true;
    bool fixed_driver_frames_ = false;
    bool sound_asked_ = false;
};

}  // namespace eng
