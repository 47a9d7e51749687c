// Loads every scene again and again in one process. Under LeakSanitizer (the asan preset) a leak
// fails the run at exit; the resident size after the first round and after the last is printed,
// since memory still held (a cache that only grows) is no leak to the sanitizer.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/app/monkey.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/register_game.hpp"

namespace {

long resident_kb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    const int loads = argc > 1 ? std::atoi(argv[1]) : 100;
    if (loads < 1) {
        std::fputs("usage: scene_leak_check [LOADS_OF_EACH_SCENE]\n", stderr);
        return 2;
    }
    game::register_game_components();
    eng::EngineConfig config;
    config.assets_dir = PLAYGROUND_ASSETS_DIR;
    config.headless = true;
    eng::Engine engine(config, eng::desktop::install());
    engine.scenes().read_build_list();
    const auto scenes = eng::monkey_scenes(engine);
    long after_first = 0;
    for (int round = 0; round < loads; ++round) {
        for (const std::string& name : scenes) {
            engine.scenes().load_now(name);
            for (int f = 0; f < 3; ++f) engine.frame(1.0 / 60.0);
            if (!engine.fatal_error().empty()) {
                std::fprintf(stderr, "scene %s: %s\n", name.c_str(), engine.fatal_error().c_str());
                return 1;
            }
        }
        eng::log().clear();
        if (round == 0) after_first = resident_kb();
    }
    engine.unload_scene();
    const long after_last = resident_kb();
    std::printf("scene leak check: %zu scenes loaded %d times each; resident %ld kB after the first round, %ld kB after "
                "the last (%+ld kB)\n",
                scenes.size(), loads, after_first, after_last, after_last - after_first);
    return 0;
}
