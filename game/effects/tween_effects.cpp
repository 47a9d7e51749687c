/*
 * Starts one tween per effect, with targets worked out once from the object's transform or fixed
 * in the code. Pulses, rocks and bobs go back and forth, one spin repeats, and the last spin runs
 * once to a far angle. Tweens given a speed take distance divided by speed, so their length
 * depends on where the object starts.
 */
#include "game/effects/tween_effects.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/tween/tween.hpp"

namespace game {

using eng::Loop;

// The 0.1 is added, not multiplied: an object at scale 1 grows by a tenth, one at 0.5 by a fifth.
void selectEffect::start() {
    const eng::Vec3 s = transform().local_scale();
    eng::tween::scale_to(game_object(), {.to = {.x = s.x + 0.1f, .y = s.y + 0.1f}, .time = 0.7f,
                                         .ease = "easeInOutSine", .loop = Loop::PingPong});
}

void ScaleBtnEffect::start() {
    const eng::Vec3 s = transform().local_scale();
    eng::tween::scale_to(game_object(), {.to = {.x = s.x + 0.02f, .y = s.y + 0.02f}, .time = 0.5f,
                                         .ease = "easeOutElastic", .loop = Loop::PingPong});
}

// The target is absolute. From x = 1 the way is 0.02 at 0.1 a second, so 0.2 s each way; an object
// already at 0.98 would not move.
void ArrowEffect::start() {
    eng::tween::scale_to(game_object(), {.to = {.x = 0.98f}, .speed = 0.1f, .loop = Loop::PingPong});
}

void ButtonEffect::start() {
    eng::tween::rotate_to(game_object(), {.to = {.z = 7.0f}, .speed = 30.0f, .loop = Loop::PingPong});
}

// Local, so the hand keeps following a moving parent. Only y is given; 0.1 at 0.15 a second takes
// about 0.67 s each way.
void HandMove::start() {
    const eng::Vec3 p = transform().local_position();
    eng::tween::move_local_to(game_object(), {.to = {.y = p.y - 0.1f}, .speed = 0.15f, .loop = Loop::PingPong});
}

void HandRight::start() {
    const eng::Vec3 p = transform().local_position();
    eng::tween::move_local_to(game_object(), {.to = {.x = p.x - 0.1f}, .speed = 0.15f, .loop = Loop::PingPong});
}

// World position here, unlike the hands, and z is part of the target: an object that starts at z 0
// stays in its plane.
void DownArrowEffect::start() {
    const eng::Vec3 p = transform().position();
    eng::tween::move_to(game_object(), {.to = {.x = p.x, .y = p.y - 0.2f, .z = 0.0f}, .time = 0.5f,
                                        .ease = "easeOutSine", .loop = Loop::PingPong});
}

void LeftArrowEffect::start() {
    const eng::Vec3 p = transform().position();
    eng::tween::move_to(game_object(), {.to = {.x = p.x + 0.2f, .y = p.y, .z = 0.0f}, .time = 0.5f,
                                        .ease = "easeOutSine", .loop = Loop::PingPong});
}

// 1080 degrees is three whole turns, so the jump back to the start angle at each repeat cannot be
// seen. At 45 degrees a second from 0, one round takes 24 s.
void LoopRotate::start() {
    eng::tween::rotate_to(game_object(), {.to = {.z = -1080.0f}, .speed = 45.0f, .loop = Loop::Repeat});
}

// The 5 degrees are set before the tween is made, so it starts from the turned angle. From 0 that
// leaves 15005 degrees at 20 a second, about 750 s, and no loop follows.
void Rotation::start() {
    eng::Vec3 e = transform().local_euler();
    e.z += 5.0f;
    transform().set_local_euler(e);
    eng::tween::rotate_to(game_object(), {.to = {.z = -15000.0f}, .speed = 20.0f});
}

void selectEffect::reflect_class() { eng::registry().add<selectEffect>("selectEffect"); }
void ScaleBtnEffect::reflect_class() { eng::registry().add<ScaleBtnEffect>("ScaleBtnEffect"); }
void ArrowEffect::reflect_class() { eng::registry().add<ArrowEffect>("ArrowEffect"); }
void ButtonEffect::reflect_class() { eng::registry().add<ButtonEffect>("ButtonEffect"); }
void HandMove::reflect_class() { eng::registry().add<HandMove>("HandMove"); }
void HandRight::reflect_class() { eng::registry().add<HandRight>("HandRight"); }
void DownArrowEffect::reflect_class() { eng::registry().add<DownArrowEffect>("DownArrowEffect"); }
void LeftArrowEffect::reflect_class() { eng::registry().add<LeftArrowEffect>("LeftArrowEffect"); }
void LoopRotate::reflect_class() { eng::registry().add<LoopRotate>("LoopRotate"); }
void Rotation::reflect_class() { eng::registry().add<Rotation>("Rotation"); }

}  // namespace game
