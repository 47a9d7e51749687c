/*
 * Runs reflect_class once for each shared level component; a new one needs its own call here.
 */
#include "game/levels/common/register_level_common.hpp"

#include "game/levels/common/drag.hpp"
#include "game/levels/common/drag_rotation.hpp"
#include "game/levels/common/idle_hint.hpp"

namespace game {

void register_level_common_components() {
    Drag::reflect_class();
    DragRotation::reflect_class();
    IdleHint::reflect_class();
}

}  // namespace game
