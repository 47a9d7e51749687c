/*
 * Registers the controller, the drag and the smaller components of the repair level through their
 * own reflect_class, so a new component needs its line here as well.
 */
#include "game/levels/repair/register_repair.hpp"

#include "game/levels/repair/brush_trig.hpp"
#include "game/levels/repair/repairing_drag.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "game/levels/repair/rotate_axix.hpp"
#include "game/levels/repair/soldier.hpp"
#include "game/levels/repair/tyre_rotate.hpp"

namespace game {

void register_repair_components() {
    RepairingObj::reflect_class();
    RepairingDrag::reflect_class();
    Soldier::reflect_class();
    brushTrig::reflect_class();
    RotateAxix::reflect_class();
    TyreRotate::reflect_class();
}

}  // namespace game
