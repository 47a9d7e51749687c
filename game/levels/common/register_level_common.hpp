#pragma once

namespace game {

// Registers the level framework's components (Drag, DragRotation) with the engine's registry.
void register_level_common_components();

}  // namespace game
