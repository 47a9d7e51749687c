#include "engine/input/input.hpp"

#include <algorithm>
#include <vector>

#include "engine/base/errors.hpp"
#include "engine/base/guard.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/world.hpp"

namespace eng {

Input& input() { return engine().subsystem<Input>(); }

Vec3 pointer_world_point() { return input().pointer_world_point(); }

void Input::begin_frame() {
    frame_events_.clear();
    press_taken_ = false;
    frame_events_.swap(queued_);  // events queued by this frame's callbacks wait for the next one
    state_.begin_frame(frame_events_, engine().screen().multi_touch);
    if (state_.back_went_down()) offer_back_key();
}

void Input::on_paused(bool paused) {
    if (!paused) return;
    for (const InputEvent& lift : state_.lifts()) queue(lift);
}

void Input::add_back_handler(ComponentId owner, std::function<bool()> handler, int order) {
    // Kept in asking order from the back: a new handler goes before the first of a higher order.
    const auto at = std::find_if(back_handlers_.begin(), back_handlers_.end(),
                                 [order](const BackHandler& h) { return h.order > order; });
    back_handlers_.insert(at, {owner, std::move(handler), order});
}

void Input::offer_back_key() {
    std::erase_if(back_handlers_, [](const BackHandler& h) { return world().get(h.owner) == nullptr; });
    // A handler may add another; the copy keeps the walk safe.
    const std::vector<BackHandler> handlers = back_handlers_;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
        const Component* owner = world().get(it->owner);
        if (!owner || !owner->is_active_and_enabled()) continue;
        bool took = false;
        guarded("back key handler", [&] { took = it->handle(); });
        if (took) {
            state_.take_back();
            return;
        }
    }
}

void Input::dispatch_pointer_callbacks() { dispatch_.dispatch(state_); }

Vec3 Input::pointer_world_point() const {
    const Camera* camera = Camera::main();
    if (!camera) throw MissingError("no shown camera to turn the pointer into a world point");
    // A finger dragged on into a bar holds its tool at the picture's edge, where it can be seen.
    return camera->screen_to_world(engine().screen().viewport.clamp(state_.position()));
}

}  // namespace eng
