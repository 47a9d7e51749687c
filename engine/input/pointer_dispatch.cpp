#include "engine/input/pointer_dispatch.hpp"

#include <exception>
#include <string>

#include "engine/base/guard.hpp"
#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/pointer_state.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/ray.hpp"

namespace eng {
namespace {

template <typename F>
void each_receiver(const std::vector<ComponentId>& ids, const char* hook, F&& f) {
    for (ComponentId id : ids) {
        // Looked up just before its call, since the callback of an earlier receiver may have
        // disabled or removed this one.
        Component* c = world().get(id);
        if (!c || !c->is_active_and_enabled()) continue;
        guarded([&] { return callback_site(*c, hook); }, [&] { f(*c); });
    }
}

}  // namespace

void PointerDispatch::dispatch(const PointerState& pointer) {
    // For a tap within one frame the transitions are down, then up: the first release finds
    // nothing open, press runs, and the second release closes it. No drag is sent in such a frame.
    for (const PointerTransition& t : pointer.transitions()) {
        release();  // a press still open when the pointer goes down again is closed first
        if (t.down) press(t.position);
    }
    if (pointer.transitions().empty() && pointer.held()) drag();
}

void PointerDispatch::press(Vec2 screen) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const std::optional<Ray> ray = screen_ray(*camera, screen);
    if (!ray) return;  // in a letterbox bar: whatever waits there is not on screen
    const std::optional<RayHit> hit = physics().raycast(*ray);
    if (!hit) return;
    GameObject& obj = hit->game_object();
    object_ = obj.id();
    receivers_.clear();
    for (const auto& c : obj.components())
        if (!c->marked_for_destruction()) receivers_.push_back(c->id());
    each_receiver(receivers_, "on_pointer_down", [](Component& c) { c.on_pointer_down(); });
}

void PointerDispatch::drag() {
    each_receiver(receivers_, "on_pointer_drag", [](Component& c) { c.on_pointer_drag(); });
}

void PointerDispatch::release() {
    if (!object_) return;
    // Forgotten before the calls: a release handler that presses or loads a scene starts clean.
    releasing_.swap(receivers_);
    receivers_.clear();
    object_ = {};
    each_receiver(releasing_, "on_pointer_up", [](Component& c) { c.on_pointer_up(); });
    releasing_.clear();
}

}  // namespace eng
