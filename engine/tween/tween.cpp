/*
 * Gives game code plain functions for tweens and passes each call to the engine's TweenSystem. The
 * starting calls differ in property, space and whether the target is an amount; start() hands
 * these on with the object's id, not its address, so a tween holds no pointer to the object. Zoom
 * calls go to the one camera zoom kept by the same system.
 */
#include "engine/tween/tween.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tween_system.hpp"

namespace eng::tween {
namespace {

// Looked up on each call, so nothing here is held from one engine to the next.
TweenSystem& tweens() { return engine().subsystem<TweenSystem>(); }

TweenId start(GameObject& obj, TweenProperty property, TweenSpace space, bool relative, const TweenParams& spec) {
    return tweens().start(obj.id(), property, space, relative, spec);
}

}  // namespace

TweenId move_to(GameObject& obj, const TweenParams& spec) {
    return start(obj, TweenProperty::Position, TweenSpace::World, false, spec);
}
TweenId move_local_to(GameObject& obj, const TweenParams& spec) {
    return start(obj, TweenProperty::Position, TweenSpace::Local, false, spec);
}
TweenId move_by(GameObject& obj, const TweenParams& spec) {
    return start(obj, TweenProperty::Position, TweenSpace::World, true, spec);
}
TweenId rotate_to(GameObject& obj, const TweenParams& spec) {
    return start(obj, TweenProperty::Rotation, TweenSpace::World, false, spec);
}
TweenId rotate_local_to(GameObject& obj, const TweenParams& spec) {
    return start(obj, TweenProperty::Rotation, TweenSpace::Local, false, spec);
}
// Relative rotation skips the wrapping that rotate_to gets, so 720 gives two whole turns.
TweenId rotate_by(GameObject& obj, const TweenParams& spec) {
    return start(obj, TweenProperty::Rotation, TweenSpace::World, true, spec);
}
TweenId scale_to(GameObject& obj, const TweenParams& spec) {
    return start(obj, TweenProperty::Scale, TweenSpace::Local, false, spec);
}
TweenId scale_by(GameObject& obj, const TweenParams& spec) {
    return start(obj, TweenProperty::Scale, TweenSpace::Local, true, spec);
}

void pause_all(const GameObject& obj) { tweens().pause_all(obj.id()); }
void resume_all(const GameObject& obj) { tweens().resume_all(obj.id()); }
// The tweens are only marked dead here and leave the list later; count() skips them at once.
void stop_all(const GameObject& obj) { tweens().stop_all(obj.id()); }

bool is_running(const GameObject& obj) { return tweens().count(obj.id()) > 0; }
std::size_t count(const GameObject& obj) { return tweens().count(obj.id()); }
bool is_running(TweenId id) { return tweens().is_running(id); }

// Only the easing's type is passed on; a name was already resolved when the Easing was built.
void zoom_to(float size, float seconds, ZoomCallback on_complete, Easing ease) {
    tweens().zoom().start(size, seconds, std::move(on_complete), ease.type);
}

bool is_zooming() { return tweens().zoom().running(); }

}  // namespace eng::tween
