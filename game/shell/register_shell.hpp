#pragma once

namespace game {

// Registers the shell's components (sound, buttons) with the engine's registry.
void register_shell_components();

}  // namespace game
