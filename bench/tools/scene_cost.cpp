// Per-scene costs inside one process, headless:
//   scene_cost ASSETS_DIR SCRIPT   plays SCRIPT through the driver, timing each frame's logic
//                                  (engine.frame) and, every fourth frame, its drawing (software renderer, 1200x800)
//                                  by the scene it ran in;
//   then loads every scene of the build list cold (fresh engine, fresh picture cache) and warm
//   (same engine and cache again), each to its first drawn frame.
// Prints one JSON object per line; scripts/bench.py turns them into the table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/automation/driver.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_catalog.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/register_game.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Reads the clock itself, so the interval ends at the moment of the call; the steady clock never
// runs backwards.
double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Takes its samples by value, so sorting leaves the caller's order alone. The rank is cut down to
// a whole index with no interpolation: 100 samples at q 0.99 give 98.01, so the 99th smallest, and
// 4 samples at 0.5 give 1.5, so the lower of the middle two. q must lie in 0 to 1, or the index
// leaves the vector; no samples give 0.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

eng::EngineConfig config(const std::string& assets, const std::string& data) {
    eng::EngineConfig c;
    c.assets_dir = assets;
    c.data_dir = data;
    return c;
}

// logic_ms gains an entry at each frame; draw_ms and blended grow together, only on the frames
// that are drawn, so they are about a quarter as long.
struct Samples {
    std::vector<double> logic_ms, draw_ms;
    std::vector<double> blended;  // screens of blended pixels in each drawn frame
    int rasterised = 0;  // SVG rasterisations while drawing this scene
};

// Runs the script against one engine and one canvas, so pictures cached in one scene can still
// serve a later one. The measuring is done inside the run_frame hook; the script loop only feeds
// lines to the driver.
void play_script(const std::string& assets, const std::string& data, const std::string& script) {
    eng::Engine engine(config(assets, data), eng::desktop::install());
    engine.scenes().read_build_list();
    engine.scenes().load_now(engine.scenes().boot_scene());
    eng::OffscreenCanvas canvas(1200, 800);
    std::map<std::string, Samples> by_scene;
    eng::Driver::Hooks hooks;
    hooks.run_frame = [&] {
        // The scene is looked up before the frame runs, so a frame that changes scene is charged,
        // with any drawing after it, to the scene it began in. Map entries do not move, so the
        // reference holds.
        Samples& s = by_scene[engine.scenes().current()];
        auto t0 = Clock::now();
        engine.frame(1.0 / 60);
        s.logic_ms.push_back(ms_since(t0));
        // The count is per scene and already includes this frame: frames 1, 5, 9 and so on are
        // drawn. A scene's first frame is therefore always among them, and draw_ms is never empty
        // for a scene that ran.
        if (s.logic_ms.size() % 4 != 1) return;  // drawing every frame would make the run minutes long
        // Read before the drawing and subtracted after it, so only the rasterisations of this one
        // render are added to the scene.
        const int made = canvas.renderer().textures().stats().svg_rasterised;
        t0 = Clock::now();
        canvas.render(engine);
        s.draw_ms.push_back(ms_since(t0));
        s.blended.push_back(canvas.renderer().stats().blended_screens);
        s.rasterised += canvas.renderer().textures().stats().svg_rasterised - made;
    };
    // Reports success without making a picture, so no screenshot's cost enters the timings; the
    // loop below also drops script lines that start with "shot".
    hooks.shot = [](const std::string&, std::string&) { return true; };
    hooks.sounds = [] { return std::vector<std::string>{}; };
    hooks.ads = [] { return std::string("{}"); };
    eng::Driver driver(engine, hooks);
    std::ifstream in(script);
    std::string line;
    // A quit request is checked before the next line is read. Blank lines and those starting with
    // # are skipped, and the driver's answer is discarded, so a command that fails does not end
    // the run.
    while (!driver.quit_requested() && std::getline(in, line))
        if (!line.empty() && line[0] != '#' && line.rfind("shot", 0) != 0) (void)driver.handle(line);
    // One line per scene, in name order. The frames figure counts logic frames, not drawn ones.
    for (const auto& [scene, s] : by_scene)
        std::printf("%s\n", json{{"kind", "play"},
                                 {"scene", scene},
                                 {"frames", s.logic_ms.size()},
                                 {"logic_ms_median", quantile(s.logic_ms, 0.5)},
                                 {"logic_ms_p99", quantile(s.logic_ms, 0.99)},
                                 {"logic_ms_max", quantile(s.logic_ms, 1.0)},
                                 {"draw_ms_median", quantile(s.draw_ms, 0.5)},
                                 {"draw_ms_max", quantile(s.draw_ms, 1.0)},
                                 {"rasterised", s.rasterised},
                                 {"blended_median", quantile(s.blended, 0.5)},
                                 {"blended_max", quantile(s.blended, 1.0)}}
                                .dump()
                                .c_str());
}

// From the load call to the first drawn picture.
double load_to_first_picture(eng::Engine& engine, eng::OffscreenCanvas& canvas, const std::string& scene) {
    // The clock starts after the caller has built the engine and canvas, so their construction is
    // not part of the figure.
    const auto t0 = Clock::now();
    engine.scenes().load_now(scene);
    engine.frame(1.0 / 60);
    canvas.render(engine);
    return ms_since(t0);
}

void load_times(const std::string& assets, const std::string& data, int runs) {
    std::vector<std::string> scenes;
    {
        // This engine serves only to read the list; the names are copied out and it is gone before
        // any timing starts.
        eng::Engine engine(config(assets, data), eng::desktop::install());
        engine.scenes().read_build_list();
        scenes = engine.scenes().build_list();
    }
    for (const std::string& scene : scenes) {
        std::vector<double> cold, warm;
        for (int i = 0; i < runs; ++i) {
            // The catalog is reached through a free function, not the engine, so a new engine
            // alone would not empty it; without this, later runs would start with it filled.
            eng::sprite_catalog().clear();
            eng::Engine engine(config(assets, data), eng::desktop::install());
            engine.scenes().read_build_list();
            eng::OffscreenCanvas canvas(1200, 800);
            cold.push_back(load_to_first_picture(engine, canvas, scene));
            // Loads the same scene again over the one just shown, with the engine and canvas the
            // cold load has filled.
            warm.push_back(load_to_first_picture(engine, canvas, scene));
        }
        // Medians over the runs: with 3 runs, the middle one. With no runs both figures print as
        // 0.
        std::printf("%s\n", json{{"kind", "load"},
                                 {"scene", scene},
                                 {"cold_ms", quantile(cold, 0.5)},
                                 {"warm_ms", quantile(warm, 0.5)}}
                                .dump()
                                .c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: scene_cost ASSETS_DIR SCRIPT [RUNS]\n");
        return 2;
    }
    game::register_game_components();
    const std::string data = (std::filesystem::temp_directory_path() / "scene_cost_data").string();
    // Clears what an interrupted run may have left, so each run starts from an empty data folder.
    // The play and the loads then share it without clearing between.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    play_script(argv[1], data, argv[2]);
    load_times(argv[1], data, argc > 3 ? std::atoi(argv[3]) : 3);
    std::filesystem::remove_all(data);
    return 0;
}
