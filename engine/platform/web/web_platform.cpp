/*
 * Builds the browser's platform from the desktop one, with the page's online state read once, at
 * install.
 */
#include "engine/platform/web/web_platform.hpp"

#include <emscripten.h>

#include "engine/platform/desktop/desktop_platform.hpp"

extern "C" void playground_keep_sdl_helpers();  // engine/platform/web/sdl_helpers.js

namespace eng::web {

InstallPlatform install(bool driven) {
    // Calling the helper gives the link a reference to it.
    playground_keep_sdl_helpers();
    const bool online = EM_ASM_INT({ return Module["playgroundPage"].online() ? 1 : 0; }) != 0;
    return desktop::install({.ads_mode = "fill", .offline = !online, .lockstep = driven});
}

}  // namespace eng::web
