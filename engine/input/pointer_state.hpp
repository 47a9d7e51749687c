#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/input/input_event.hpp"
#include "engine/input/touch.hpp"

namespace eng {

// The primary pointer going down or up, in the order it happened within a frame.
struct PointerTransition {
    bool down = false;
    Vec2 position{};
};

// Turns one frame's raw events into the state game code reads. The primary pointer is the mouse,
// or the first finger down while no finger is the pointer. With multi-touch off only that finger
// exists at all: a second one is dropped, moves and lift included.
class PointerState {
public:
    void begin_frame(const std::vector<InputEvent>& events, bool multi_touch);

    [[nodiscard]] Vec2 position() const { return position_; }
    [[nodiscard]] bool held() const { return held_; }
    [[nodiscard]] bool went_down() const;
    [[nodiscard]] bool went_up() const;
    [[nodiscard]] const std::vector<PointerTransition>& transitions() const { return transitions_; }

    [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
    [[nodiscard]] const Touch* find_touch(std::int64_t finger) const;

    [[nodiscard]] bool back_went_down() const { return back_; }
    void take_back() { back_ = false; }  // something on top closed at the key

    // The events that lift every finger down and the pointer if it is held, where they are: for
    // the app going away, when the real lifts may never come.
    [[nodiscard]] std::vector<InputEvent> lifts() const;

private:
    struct Pending {
        InputEvent event;
        bool pointer_done = false;  // its pointer part was applied in an earlier frame
    };
    void apply(const Pending& p, bool multi_touch);
    void pointer_down(Vec2 at);
    void pointer_up(Vec2 at);
    Touch* touch(std::int64_t finger);
    bool deferred(std::int64_t finger) const;

    Vec2 position_{};
    bool held_ = false;
    bool back_ = false;
    std::optional<std::int64_t> primary_finger_;
    std::vector<PointerTransition> transitions_;
    std::vector<Touch> touches_;
    std::vector<Pending> carried_;   // events held over to the next frame
    std::vector<Pending> incoming_;  // this frame's, reused
};

}  // namespace eng
