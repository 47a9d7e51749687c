#pragma once
#include "engine/base/math.hpp"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

namespace game {

// A press counts when the camera ray through the screen point meets the object's own collider
// within this distance and nothing lies in front of it by more than the margin.
inline constexpr float kPressRayLength = 100000000.0f;
inline constexpr float kFrontMargin = 0.01f;

// The press test: the object's own collider is hit and no collider at all is closer.
[[nodiscard]] bool press_reaches(const eng::Camera& camera, eng::Vec2 screen, const eng::GameObject& obj);
// The tracking test while held: the object's own collider is hit, whatever lies in front.
[[nodiscard]] bool ray_meets(const eng::Camera& camera, eng::Vec2 screen, const eng::GameObject& obj);

}  // namespace game
