#pragma once
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/tween/easing.hpp"

namespace eng {
class GameObject;
}

// The small moves every stage of the repair level is made of. Each names scene objects that
// the scene is expected to hold; a missing one throws eng::MissingError and ends the step.
namespace game::repair {

inline constexpr float kZoomedOut = 3.2f;

// The TouchButton of a shown object on or off; with `collider`, its box collider too.
void set_button(std::string_view object, bool enabled, bool collider = false);
// Child `index` of "Indicators": the hint over the piece that can be tapped next.
void show_indicator(int index, bool shown);
// The main camera's size to `size` over `seconds`, and `camera` (local position) to `at` at
// `speed` after `delay`, linear.
void zoom_onto(eng::GameObject& camera, float size, float seconds, eng::Vec2 at, float speed, float delay);
// Back to the whole playground: size 3.2 over 2 s, "Camera" to (0, 0) at speed 3.
void zoom_out(const eng::Easing& ease);

}  // namespace game::repair
