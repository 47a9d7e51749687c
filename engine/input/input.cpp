#include "engine/input/input.hpp"

#include "engine/base/errors.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"

namespace eng {

Input& input() { return engine().subsystem<Input>(); }

Vec3 pointer_world_point() { return input().pointer_world_point(); }

void Input::begin_frame() {
    frame_events_.clear();
    frame_events_.swap(queued_);  // events queued by this frame's callbacks wait for the next one
    state_.begin_frame(frame_events_, engine().screen().multi_touch);
}

void Input::dispatch_pointer_callbacks() { dispatch_.dispatch(state_); }

Vec3 Input::pointer_world_point() const {
    const Camera* camera = Camera::main();
    if (!camera) throw MissingError("no shown camera to turn the pointer into a world point");
    return camera->screen_to_world(state_.position());
}

}  // namespace eng
