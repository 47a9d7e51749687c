#pragma once
#include <cstdint>

#include "engine/base/math.hpp"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame, in output pixels.
struct Touch {
    std::int64_t finger = 0;
    Vec2 position{};
    Vec2 delta{};  // moved since the last frame
    TouchPhase phase = TouchPhase::Began;

    [[nodiscard]] bool down() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

}  // namespace eng
