#pragma once

namespace game {

// Registers the decoration level's components (DecorObj, DecorDrag).
void register_decoration_components();

}  // namespace game
