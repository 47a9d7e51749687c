#pragma once
#include <vector>

#include "engine/core/subsystem.hpp"
#include "engine/input/input_event.hpp"

namespace eng {

// Pointer, touches and the back key. Events are queued by the backend or the driver and take
// effect at the start of the next frame.
class Input : public Subsystem {
public:
    void queue(const InputEvent& event) { queued_.push_back(event); }
    void begin_frame();                // applies queued events to this frame's state
    void dispatch_pointer_callbacks();  // press, drag, release on colliders

private:
    std::vector<InputEvent> queued_;
};

}  // namespace eng
