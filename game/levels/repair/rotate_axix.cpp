#include "game/levels/repair/rotate_axix.hpp"

#include <cmath>

#include "engine/base/errors.hpp"
#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"

namespace game {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
float angle_of(float y, float x) { return std::atan2(y, x) * kDegreesPerRadian; }
}  // namespace

void RotateAxix::reflect_class() {
    eng::registry().add<RotateAxix>("RotateAxix").field("baseAngle", &RotateAxix::baseAngle);
}

float RotateAxix::pointer_angle() const {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) throw eng::MissingError("no main camera is shown");
    const eng::Vec2 pointer = eng::input().pointer_position();
    const eng::Vec2 centre = camera->world_to_screen(transform().position());
    // Screen y runs down; measured with y up, counter-clockwise stays positive.
    return angle_of(centre.y - pointer.y, pointer.x - centre.x);
}

void RotateAxix::on_pointer_down() {
    eng::debug_log("123");
    const eng::Vec3 axis = transform().right();
    baseAngle = pointer_angle() - angle_of(axis.y, axis.x);
}

void RotateAxix::on_pointer_drag() { transform().set_euler({0, 0, pointer_angle() - baseAngle}); }

}  // namespace game
