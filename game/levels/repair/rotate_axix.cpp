/*
 * Turns an object with the dragging pointer: the press stores an angle offset, and each drag
 * subtracts it from the pointer's current angle.
 */
#include "game/levels/repair/rotate_axix.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "game/levels/common/pointer_angle.hpp"

namespace game {

void RotateAxix::reflect_class() {
    eng::registry().add<RotateAxix>("RotateAxix").field("baseAngle", &RotateAxix::baseAngle);
}

float RotateAxix::pointer_angle() const { return pointer_angle_around(transform()); }

void RotateAxix::on_pointer_down() {
    eng::debug_log("123");
    // Pressed at 100 degrees on an object turned to 30, this stores 70; dragging to 120 then sets
    // z to 50.
    baseAngle = pointer_angle() - x_axis_angle(transform());
}

void RotateAxix::on_pointer_drag() { transform().set_euler({0, 0, pointer_angle() - baseAngle}); }

}  // namespace game
