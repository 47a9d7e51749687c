/*
 * Runs the fixed press, drag and release sequence of a level object and calls the virtual hooks at
 * set points in it. start records the resting place and draw order that a release restores. The
 * helpers below handle the target mark and take a placed object out of play.
 */
#include "game/levels/common/level_drag.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/target_mark.hpp"
#include "game/shell/sound.hpp"

namespace game {

void LevelDrag::start() {
    Pos = transform().local_position();
    if (const eng::Sprite* s = root_sprite()) Sort = s->sorting_order;
    if (style_.records_lane_points) {
        CPosition = transform().local_position();
        Result = transform().local_position();
    }
}

void LevelDrag::on_pointer_down() {
    // Taken before any hook can move the object, so it does not jump to the pointer: pressed at x
    // 2 with the object at 2.5, it stays 0.5 to the right.
    take_offset();
    press_sound();
    press_steps();
    // Comes after press_steps, so tweens started there are paused too.
    eng::tween::pause_all(game_object());
    ActionDownEvent.raise();
}

void LevelDrag::on_pointer_drag() {
    const eng::Vec3 target = pointer_target();
    follow(target);
    // Runs after follow, so a distance measured in placed() is that of the object's new position.
    drag_steps(target);
    ActionMoveEvent.raise();
}

void LevelDrag::on_pointer_up() {
    show_cursor();
    // When this is false, both the position and the draw order stay as the drag left them.
    if (returns_on_release()) {
        if (eng::Sprite* s = root_sprite()) s->sorting_order = Sort;
        transform().set_local_position(Pos);
    }
    release_steps();
    // The object is back in place before its tweens go on; steps that must act on running tweens
    // belong in after_resume_steps.
    eng::tween::resume_all(game_object());
    after_resume_steps();
    ActionUpEvent.raise();
}

void LevelDrag::OnEnableFalse() { remove_from_play(style_.hide_on_retire); }

void LevelDrag::press_sound() { sound::play("TouchSound"); }

void LevelDrag::follow(eng::Vec3 target) { transform().set_position({target.x, target.y, drag_z()}); }

void LevelDrag::drag_steps(eng::Vec3 target) {
    if (placed(target)) on_placed();
}

eng::Sprite& LevelDrag::sprite() const { return get<eng::Sprite>(); }

eng::Sprite* LevelDrag::root_sprite() const { return try_get<eng::Sprite>(); }

float LevelDrag::current_z() const { return transform().position().z; }

float LevelDrag::measure_mark_distance() {
    distance = distance_to_mark(game_object());
    return distance;
}

void LevelDrag::lift_over_mark() {
    if (eng::Sprite* s = root_sprite()) s->sorting_order = kHeldOrder;
    show_mark_held(game_object());
}

void LevelDrag::drop_mark() { hide_mark(game_object()); }

void LevelDrag::settle_on_mark() {
    eng::GameObject& mark = target_mark(game_object());
    show_mark_placed(game_object());
    // The bounce runs on the mark, since OnEnableFalse may hide this object right after.
    eng::tween::scale_to(mark, {.to = {.x = 0.5f, .y = 0.5f}, .speed = 1.5f, .ease = eng::EaseType::EaseInBounce});
    OnEnableFalse();
}

void LevelDrag::remove_drag_and_highlight() {
    eng::GameObject& obj = game_object();
    eng::destroy(*this);
    if (auto* effect = obj.try_get<selectEffect>()) eng::destroy(*effect);
}

void LevelDrag::remove_from_play(bool hide) {
    eng::GameObject& obj = game_object();
    remove_drag_and_highlight();
    if (auto* collider = obj.try_get<eng::BoxCollider>()) eng::destroy(*collider);
    if (hide) obj.set_active(false);
}

// A missing or hidden mark gives no target, and the idle hint then taps on the object instead of
// sliding.
std::optional<eng::Vec3> LevelDrag::hint_target() const {
    const eng::GameObject* mark = eng::try_find(target_mark_name(game_object()));
    if (!mark || !mark->active_in_hierarchy()) return std::nullopt;
    return mark->transform().position();
}

}  // namespace game
