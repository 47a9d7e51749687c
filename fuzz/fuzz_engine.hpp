#pragma once
#include <cstdlib>
#include <memory>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "game/register_game.hpp"

namespace fuzzing {

// A fresh headless engine with the game's components and the real assets for every input, so a
// finding replays from its input alone.
inline std::unique_ptr<eng::Engine> make_engine() {
    static const bool registered = [] {
        game::register_game_components();
        return true;
    }();
    (void)registered;
    eng::EngineConfig config;
    const char* assets = std::getenv("PLAYGROUND_ASSETS");
    config.assets_dir = assets ? assets : PLAYGROUND_ASSETS_DIR;
    config.headless = true;
    eng::log().clear();
    return std::make_unique<eng::Engine>(config, eng::desktop::install());
}

// A finding: libFuzzer stops here and keeps the input.
[[noreturn]] inline void finding() { std::abort(); }

}  // namespace fuzzing
