/*
 * Ties the game's saves to the page's script, which does the mounting and storing; it reports back
 * through playground_storage_ready, which calls the function kept by mount_storage.
 */
#include "engine/platform/web/storage.hpp"

#include <emscripten.h>

namespace eng::web {
namespace {

void (*g_ready)() = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void playground_storage_ready() {
    if (g_ready) g_ready();
}

void mount_storage(const std::string& folder, void (*ready)()) {
    g_ready = ready;
    EM_ASM({ Module["playgroundPage"].mountStorage(UTF8ToString($0)); }, folder.c_str());
}

SaveFile save_and_store() {
    return [](const std::string& path, std::string_view text, std::string& why) {
        if (!save_file_atomically(path, text, why)) return false;
        // Reached only after a successful write, so a failed save starts no store.
        store_now();
        return true;
    };
}

void store_now() {
    EM_ASM({ Module["playgroundPage"].store(); });
}

}  // namespace eng::web
