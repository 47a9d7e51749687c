#pragma once

namespace game {

// Registers the hint and attention effects with the engine's registry.
void register_effects_components();

}  // namespace game
