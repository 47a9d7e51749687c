#pragma once

namespace eng {
class Transform;
}

// Angles for the components that turn an object with the finger (DragRotation, the repair
// level's RotateAxix). Degrees, counter-clockwise from +x, y up.
namespace game {

// From the object's centre on screen to the pointer. Throws eng::MissingError without a main camera.
[[nodiscard]] float pointer_angle_around(const eng::Transform& object);

// Of the object's own x axis in the world.
[[nodiscard]] float x_axis_angle(const eng::Transform& object);

}  // namespace game
