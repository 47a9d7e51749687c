#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/ids.hpp"
#include "engine/base/math.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/input/input_event.hpp"
#include "engine/input/pointer_dispatch.hpp"
#include "engine/input/pointer_state.hpp"
#include "engine/input/touch.hpp"

namespace eng {

// Pointer, touches and the back key. Events are queued by the backend or the driver and take
// effect at the start of the next frame; positions are output pixels. A press and release that
// arrive in the same frame still count as both (a quick tap), and a finger that comes and goes
// within one frame shows as began in that frame and as ended in the next.
class Input : public Subsystem {
public:
    void queue(const InputEvent& event) { queued_.push_back(event); }
    void begin_frame();                // applies queued events to this frame's state
    void dispatch_pointer_callbacks();  // press, drag, release on colliders

    // The primary pointer: the mouse, or the first finger down.
    [[nodiscard]] Vec2 pointer_position() const { return state_.position(); }
    [[nodiscard]] bool pointer_pressed() const { return state_.went_down(); }   // went down this frame
    [[nodiscard]] bool pointer_held() const { return state_.held(); }
    [[nodiscard]] bool pointer_released() const { return state_.went_up(); }  // went up this frame

    // The fingers of this frame, in the order they came down (with multi-touch off, at most one).
    [[nodiscard]] const std::vector<Touch>& touches() const { return state_.touches(); }
    [[nodiscard]] const Touch* find_touch(std::int64_t finger) const { return state_.find_touch(finger); }

    [[nodiscard]] bool back_pressed() const { return state_.back_went_down(); }  // this frame

    // An overlay's button that acts on this frame's press takes it whole: what lies beneath it (a
    // button the closing overlay uncovers) must not take the same press later in the frame.
    void take_press() { press_taken_ = true; }
    [[nodiscard]] bool press_taken() const { return press_taken_; }

    // The back key goes first to what lies on top of the game (the parental gate, a full-screen
    // ad, a panel the game opened), as an Android user expects: at the start of the frame each
    // handler is asked, the one of the highest `order` first (what is drawn on top), the latest
    // added first among equals, and the first that acts (returns true) takes the key, so only it
    // reacts and back_pressed() reads false for the rest of the frame. A handler goes with the
    // component that owns it, and is not asked while that component is hidden or disabled.
    void add_back_handler(ComponentId owner, std::function<bool()> handler, int order = 0);

    // The pointer's screen position at depth 0 through the main camera. Throws MissingError when
    // no camera is shown.
    [[nodiscard]] Vec3 pointer_world_point() const;

    // The object that took the press being held, or the null id.
    [[nodiscard]] ObjectId pressed_object() const { return dispatch_.pressed_object(); }

    // Before update: this frame's events, then the pointer callbacks.
    void run_phase(const Time&) override {
        begin_frame();
        dispatch_pointer_callbacks();
    }
    // Going to the background lets go of everything held, at the start of the next frame: the
    // system may swallow the lifts, and a finger left down would keep every later touch out.
    void on_paused(bool paused) override;
    void on_object_destroyed(ObjectId id) override { dispatch_.forget_object(id); }
    void on_scene_unloaded() override { dispatch_.forget(); }

private:
    struct BackHandler {
        ComponentId owner;
        std::function<bool()> handle;
        int order = 0;
    };
    void offer_back_key();

    std::vector<BackHandler> back_handlers_;
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> frame_events_;  // reused
    PointerState state_;
    PointerDispatch dispatch_;
    bool press_taken_ = false;
};

Input& input();  // the running engine's
// The same as input().pointer_world_point(), for drag code.
[[nodiscard]] Vec3 pointer_world_point();

}  // namespace eng
