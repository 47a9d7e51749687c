// Pictures of the whole game at three window shapes, to check that a change to drawing leaves
// every picture as it was:
//   scene_shots ASSETS_DIR SCRIPT OUT_DIR [BEFORE_DIR]
// plays SCRIPT through the driver, headless, and every 30th frame draws the frame with the
// software renderer at 4:3 (1200x900), 16:9 (1422x800) and 19.5:9 (1733x800) into OUT_DIR. Given
// BEFORE_DIR (an earlier run's OUT_DIR), it compares each picture pixel by pixel with the one there
// and prints the pictures that differ; the exit status is the count of them (0: all the same).
// It also prints each shape's blended screens a frame (the largest and the median over the run).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/automation/driver.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/register_game.hpp"

namespace {

struct Shape {
    const char* name;
    int w, h;
};
constexpr Shape kShapes[] = {{"4x3", 1200, 900}, {"16x9", 1422, 800}, {"19.5x9", 1733, 800}};

// Pixels that differ between two PNG files; -1 when either does not read or the sizes differ.
long differing_pixels(const std::string& a, const std::string& b) {
    SDL_Surface* sa = IMG_Load(a.c_str());
    SDL_Surface* sb = IMG_Load(b.c_str());
    long diff = -1;
    if (sa && sb && sa->w == sb->w && sa->h == sb->h) {
        SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_ARGB8888, 0);
        diff = 0;
        for (int y = 0; y < ca->h; ++y) {
            const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ca->pixels) + y * ca->pitch);
            const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(cb->pixels) + y * cb->pitch);
            for (int x = 0; x < ca->w; ++x) diff += (ra[x] & 0xffffff) != (rb[x] & 0xffffff);
        }
        SDL_FreeSurface(ca);
        SDL_FreeSurface(cb);
    }
    if (sa) SDL_FreeSurface(sa);
    if (sb) SDL_FreeSurface(sb);
    return diff;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: scene_shots ASSETS_DIR SCRIPT OUT_DIR [BEFORE_DIR]\n");
        return 2;
    }
    const std::string out = argv[3];
    const std::string before = argc > 4 ? argv[4] : "";
    std::filesystem::create_directories(out);
    const std::string data = (std::filesystem::temp_directory_path() / "scene_shots_data").string();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    game::register_game_components();
    eng::EngineConfig config;
    config.assets_dir = argv[1];
    config.data_dir = data;
    eng::Engine engine(config, eng::desktop::install());
    engine.scenes().read_build_list();
    engine.scenes().load_now(engine.scenes().boot_scene());
    std::vector<std::unique_ptr<eng::OffscreenCanvas>> canvases;
    for (const Shape& s : kShapes) canvases.push_back(std::make_unique<eng::OffscreenCanvas>(s.w, s.h));
    std::vector<std::vector<double>> blended(std::size(kShapes));
    std::map<std::string, std::vector<double>> by_scene;  // at the first shape
    int frame = 0, shots = 0, differing = 0;
    eng::Driver::Hooks hooks;
    hooks.run_frame = [&] {
        engine.frame(1.0 / 60);
        if (frame++ % 30 != 0) return;
        for (std::size_t k = 0; k < canvases.size(); ++k) {
            canvases[k]->render(engine);
            blended[k].push_back(canvases[k]->renderer().stats().blended_screens);
            if (k == 0) by_scene[engine.scenes().current()].push_back(blended[k].back());
            char name[64];
            std::snprintf(name, sizeof name, "%05d-%s-%s.png", frame - 1, engine.scenes().current().c_str(), kShapes[k].name);
            std::string error;
            if (!canvases[k]->save_png(out + "/" + name, &error)) std::fprintf(stderr, "%s\n", error.c_str());
            ++shots;
            if (!before.empty()) {
                const long d = differing_pixels(before + "/" + name, out + "/" + name);
                if (d != 0) {
                    ++differing;
                    std::printf("differs: %s (%ld pixels)\n", name, d);
                }
            }
        }
    };
    hooks.shot = [](const std::string&, std::string&) { return true; };
    hooks.sounds = [] { return std::vector<std::string>{}; };
    hooks.ads = [] { return std::string("{}"); };
    eng::Driver driver(engine, hooks);
    std::ifstream in(argv[2]);
    std::string line;
    while (!driver.quit_requested() && std::getline(in, line))
        if (!line.empty() && line[0] != '#' && line.rfind("shot", 0) != 0) (void)driver.handle(line);
    for (std::size_t k = 0; k < canvases.size(); ++k) {
        std::vector<double> b = blended[k];
        std::sort(b.begin(), b.end());
        if (!b.empty())
            std::printf("%s: blended screens a frame, median %.2f, largest %.2f\n", kShapes[k].name, b[b.size() / 2],
                        b.back());
    }
    for (auto& [scene, b] : by_scene) {
        std::sort(b.begin(), b.end());
        std::printf("%s: blended screens a frame, median %.2f, largest %.2f\n", scene.c_str(), b[b.size() / 2], b.back());
    }
    std::printf("%d pictures, %d differ\n", shots, differing);
    return std::min(differing, 100);
}
