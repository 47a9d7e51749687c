#pragma once

namespace game {

// Registers the front-end scenes' components (menu, splash, loading screen, level select) and
// the shell's quit dialog, which only the menu holds.
void register_frontend_components();

}  // namespace game
