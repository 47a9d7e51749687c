#pragma once
#include <cstdint>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"

// The pointer as the automation driver works it: raw events at the screen position of a world
// point, through the real input path, taking effect at the next frame.
namespace testing_support {

[[nodiscard]] inline eng::Vec2 screen_of(eng::Vec3 world) { return eng::Camera::main()->world_to_screen(world); }

inline void queue_at(eng::InputEvent::Type type, eng::Vec3 world, std::int64_t finger = -1) {
    eng::input().queue({type, screen_of(world), finger});
}
inline void press_at(eng::Vec3 w) { queue_at(eng::InputEvent::Type::PointerDown, w); }
inline void move_to(eng::Vec3 w) { queue_at(eng::InputEvent::Type::PointerMove, w); }
inline void release_at(eng::Vec3 w) { queue_at(eng::InputEvent::Type::PointerUp, w); }

}  // namespace testing_support
