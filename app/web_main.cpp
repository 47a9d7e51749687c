// The game in a browser page: the same session as the desktop's, its frames on the page's
// animation frames, its data folder in IndexedDB, and the driver as a page function.
#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/app/engine.hpp"
#include "engine/app/game_session.hpp"
#include "engine/app/options.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/automation/driver.hpp"
#include "engine/backend/sdl/window.hpp"
#include "engine/platform/web/page.hpp"
#include "engine/platform/web/storage.hpp"
#include "engine/platform/web/web_platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_cache.hpp"
#include "game/register_game.hpp"

namespace {

constexpr const char* kDataFolder = "/data";
// Work a worker thread would do elsewhere (pictures and sounds made ahead) is done here after
// a frame, a job at a time, while the frame has used less than this.
constexpr double kSliceMilliseconds = 8.0;

constexpr double kLongFrameMilliseconds = 1000.0 / 60.0;

std::unique_ptr<eng::GameSession> g_session;
eng::Options g_options;
bool g_first_frame_shown = false;

void make_ahead(double frame_start) {
    eng::TextureCache& textures = g_session->window()->renderer().textures();
    eng::ClipLibrary& clips = g_session->engine().audio().clips();
    while (emscripten_get_now() - frame_start < kSliceMilliseconds)
        if (!textures.rasterise_one_queued() && !clips.synthesise_one_queued()) break;
}

void frame() {
    const double start = emscripten_get_now();
    if (g_options.automation) {
        g_session->show();  // the driver moves the game; the page only shows it
        if (!g_session->running()) EM_ASM({ Module["playgroundOver"] = true; });
    } else if (!g_session->frame()) {
        emscripten_cancel_main_loop();
        EM_ASM({ Module["playgroundOver"] = true; });
        (void)g_session->finish();
        eng::web::store_now();
        return;
    }
    if (!g_first_frame_shown) {
        g_first_frame_shown = true;
        EM_ASM({ Module["playgroundFirstFrame"] = performance.now(); });
    }
    make_ahead(start);
    // The bench reads the frames whose own work (play, drawing calls, work made ahead) was long.
    const double spent = emscripten_get_now() - start;
    if (spent > kLongFrameMilliseconds) EM_ASM({ (Module["playgroundLongFrames"] = Module["playgroundLongFrames"] || []).push([ $0, $1 ]); }, start, spent);
}

void start() {
    const eng::Program program{game::register_game_components,
                               [](const eng::Options& o) { return eng::web::install(o.automation); },
                               eng::web::save_and_store()};
    int status = 0;
    g_session = eng::GameSession::start(g_options, program, status);
    if (!g_session) {
        EM_ASM({ Module["playgroundFailed"] = $0; }, status);
        return;
    }
    g_session->set_fixed_driver_frames(g_options.automation);
    eng::web::hook_page(g_session->engine());
    EM_ASM({ Module["playgroundReady"] = true; });
    emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace

// One driver command, as a line of the automation driver; its JSON answer. The answer stays
// valid until the next command.
extern "C" EMSCRIPTEN_KEEPALIVE const char* playground_command(const char* line) {
    static std::string answer;
    answer = g_session ? g_session->driver().handle(line) : R"({"ok":false,"error":"the game has not started"})";
    return answer.c_str();
}

int main() {
    g_options.assets_dir = "/assets";
    g_options.data_dir = kDataFolder;
    // ?automation starts the game stopped, as --automation does: the page's driver moves it.
    g_options.automation = eng::web::page_has_query("automation");
    eng::web::mount_storage(kDataFolder, start);
    return 0;
}
