#pragma once
#include <cstdint>

#include "engine/base/math.hpp"

namespace eng {

// One raw event, in output pixels of the window (or of the virtual 1200x800 headless screen).
// The SDL backend and the automation driver both feed these, so both take the same path.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, TouchBegan, TouchMoved, TouchEnded, TouchCanceled, BackKey };
    Type type = Type::PointerMove;
    Vec2 position{};             // pixels, origin top-left, y down
    std::int64_t finger = -1;    // touch finger id; -1 for the mouse
};

}  // namespace eng
