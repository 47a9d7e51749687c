#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/tween/easing.hpp"

namespace eng {

// The axes a tween names; an axis left out keeps whatever value it has.
struct Axes {
    std::optional<float> x, y, z;
    static Axes all(Vec3 v) { return {v.x, v.y, v.z}; }
    static Axes xy(Vec2 v) { return {v.x, v.y, std::nullopt}; }
};

enum class Loop { None, Repeat, PingPong };

// One tween as game code asks for it. Write it with designated initializers, in this order:
//   {.to = {.x = 3.44f}, .time = 0.5f, .delay = 0.2f, .ease = "spring",
//    .on_complete = "Adding", .on_complete_target = eng::find("Controller")}
struct TweenParams {
    Axes to;            // target (for the *_by calls: the amount) of each named axis
    float time = 0;     // duration in seconds, used when `speed` is 0
    float speed = 0;    // units (degrees for rotations) per second; the duration is distance / speed
    float delay = 0;    // seconds before the tween begins
    Easing ease = EaseType::Linear;
    Loop loop = Loop::None;
    std::string on_complete;        // method called by name when a non-looping tween ends; empty: none
    ObjectRef on_complete_target;   // who gets it; unset: the animated object itself
};

// Names one started tween, for queries. A stale id simply reads as not running.
struct TweenId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

enum class TweenProperty : std::uint8_t { Position, Rotation, Scale };
enum class TweenSpace : std::uint8_t { World, Local };

}  // namespace eng
