/*
 * Joins the browser page and the engine: the page's script calls the exported functions, which
 * reach the engine through one pointer that hook_page sets, and the C++ side calls the script's
 * `playgroundPage` object.
 */
#include "engine/platform/web/page.hpp"

#include <emscripten.h>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"

namespace eng::web {
namespace {

EngineCore* g_engine = nullptr;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void playground_page_back() {
    if (g_engine) g_engine->subsystem<Input>().queue(InputEvent{InputEvent::Type::BackKey, {}, -1});
}

EMSCRIPTEN_KEEPALIVE void playground_page_hidden(int hidden) {
    if (g_engine) g_engine->set_paused(hidden != 0);
}

}  // extern "C"

void hook_page(EngineCore& engine) {
    // Set before hook() runs, so a callback from the page finds the engine; until then the exports
    // do nothing.
    g_engine = &engine;
    EM_ASM({ Module["playgroundPage"].hook(); });
}

bool page_has_query(const std::string& name) {
    return EM_ASM_INT({ return Module["playgroundPage"].hasQuery(UTF8ToString($0)) ? 1 : 0; }, name.c_str()) != 0;
}

}  // namespace eng::web
