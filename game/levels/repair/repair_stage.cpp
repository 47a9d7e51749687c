/*
 * Wraps the button, indicator and camera changes that the repair stages share. The objects are
 * looked up by name on every call, and the zooms only start tweens, so a caller that needs the end
 * of a move has to wait for it.
 */
#include "game/levels/repair/repair_stage.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/tween.hpp"
#include "game/shell/touch_button.hpp"

namespace game::repair {

void set_button(std::string_view object, bool enabled, bool collider) {
    eng::GameObject& obj = eng::find(object);
    obj.get<TouchButton>().set_enabled(enabled);
    // The box collider is fetched only on request, so an object without one can still have its
    // button switched.
    if (collider) obj.get<eng::BoxCollider>().set_enabled(enabled);
}

// The index must not be negative: the cast would turn -1 into a huge child index.
void show_indicator(int index, bool shown) {
    eng::find("Indicators").child(static_cast<std::size_t>(index)).set_active(shown);
}

void zoom_onto(eng::GameObject& camera, float size, float seconds, eng::Vec2 at, float speed, float delay) {
    eng::tween::zoom_to(size, seconds);
    eng::tween::move_local_to(camera, {.to = eng::Axes::xy(at), .speed = speed, .delay = delay});
}

void zoom_out(const eng::Easing& ease) {
    eng::tween::zoom_to(kZoomedOut, 2.0f);
    eng::tween::move_local_to(eng::find("Camera"), {.to = {.x = 0.0f, .y = 0.0f}, .speed = 3.0f, .ease = ease});
}

}  // namespace game::repair
