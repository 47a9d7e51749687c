#include "engine/tween/camera_zoom.hpp"

#include "engine/base/guard.hpp"
#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace eng {

ZoomCallback ZoomCallback::send(ObjectRef target, std::string method) {
    return capturing_ids([target, method = std::move(method)] {
        GameObject* obj = target.get();
        if (obj && !obj->marked_for_destruction()) obj->send(method);
    });
}

ZoomCallback ZoomCallback::capturing_ids(std::function<void()> fn) {
    ZoomCallback cb;
    cb.fn_ = std::move(fn);
    return cb;
}

ZoomCallback ZoomCallback::if_alive(ComponentId id, std::function<void(Component&)> fn) {
    return capturing_ids([id, fn = std::move(fn)] {
        Component* c = world().get(id);
        if (c && !c->marked_for_destruction()) fn(*c);
    });
}

void ZoomCallback::operator()() const {
    if (fn_) guarded("zoom completion", fn_);
}

void CameraZoom::start(float size, float seconds, ZoomCallback on_complete, EaseType ease) {
    Camera* cam = Camera::main();
    if (!cam) {
        error_log("zoom: there is no main camera to zoom");
        return;
    }
    state_ = State{cam->id(), cam->game_object().id(), cam->orthographic_size, size, seconds, 0.0, ease,
                   std::move(on_complete), eng::time().frame};
}

void CameraZoom::advance(const Time& time) {
    if (!state_) return;
    auto* cam = world().get_as<Camera>(state_->camera);
    if (!cam) {
        state_.reset();
        return;
    }
    // Like an object tween, a zoom holds still while its camera is hidden.
    if (!cam->game_object().active_in_hierarchy()) return;
    // Its clock starts with the frame it was asked for in, so it ends `seconds` after that.
    if (state_->started_frame != time.frame) state_->clock += time.delta;
    const double t = state_->duration <= 0 ? 1.0 : state_->clock / state_->duration;
    // Summed frame times fall a hair short of the whole; that hair must not cost a frame.
    if (t + 1e-7 < 1.0) {
        cam->orthographic_size = lerp(state_->from, state_->to, ease(state_->ease, static_cast<float>(t)));
        return;
    }
    cam->orthographic_size = state_->to;
    // Cleared first, so the callback may start the next zoom.
    ZoomCallback done = std::move(state_->on_complete);
    state_.reset();
    done();
}

void CameraZoom::on_object_destroyed(ObjectId id) {
    if (state_ && state_->object == id) state_.reset();
}

}  // namespace eng
