/*
 * Measures pointer and object angles through one atan2 step, so the two can be compared; results
 * run from -180 to 180 and jump by 360 across the negative x axis.
 */
#include "game/levels/common/pointer_angle.hpp"

#include <cmath>

#include "engine/base/errors.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"

namespace game {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;

float angle_of(float y, float x) { return std::atan2(y, x) * kDegreesPerRadian; }

}  // namespace

float pointer_angle_around(const eng::Transform& object) {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) throw eng::MissingError("no main camera is shown");
    // A pointer 10 pixels above the centre has the smaller y, giving atan2(10, 0), which is 90
    // degrees.
    const eng::Vec2 pointer = eng::input().pointer_position();
    const eng::Vec2 centre = camera->world_to_screen(object.position());
    // Screen y runs down; measured with y up, counter-clockwise stays positive.
    return angle_of(centre.y - pointer.y, pointer.x - centre.x);
}

float x_axis_angle(const eng::Transform& object) {
    const eng::Vec3 axis = object.right();
    return angle_of(axis.y, axis.x);
}

}  // namespace game
