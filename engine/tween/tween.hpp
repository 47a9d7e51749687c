#pragma once
#include <cstddef>

#include "engine/tween/camera_zoom.hpp"
#include "engine/tween/tween_params.hpp"

namespace eng {
class GameObject;
}

// Tweens as game code starts them:
//   eng::tween::move_to(eng::find("Mower"), {.to = {.x = 3.44f, .y = -2.23f}, .time = 0.5f,
//                       .delay = 0.2f, .ease = "spring", .on_complete = "Adding",
//                       .on_complete_target = eng::find("Controller")});
//   eng::tween::scale_to(tool, {.to = {1.1f, 1.1f, 1.1f}, .time = 0.7f, .ease = "easeInOutSine",
//                        .loop = eng::Loop::PingPong});
//   eng::tween::rotate_to(wheel, {.to = {.z = -1080}, .speed = 360});
// The tween belongs to the object: removing the component that started it leaves it running.
namespace eng::tween {

TweenId move_to(GameObject& obj, const TweenParams& spec);        // world position
TweenId move_local_to(GameObject& obj, const TweenParams& spec);  // local position
TweenId move_by(GameObject& obj, const TweenParams& spec);        // world position, by an amount
TweenId rotate_to(GameObject& obj, const TweenParams& spec);      // world Euler angles, degrees
TweenId rotate_local_to(GameObject& obj, const TweenParams& spec);
TweenId rotate_by(GameObject& obj, const TweenParams& spec);      // amounts are never wrapped
TweenId scale_to(GameObject& obj, const TweenParams& spec);       // local scale
TweenId scale_by(GameObject& obj, const TweenParams& spec);

void pause_all(const GameObject& obj);
void resume_all(const GameObject& obj);
void stop_all(const GameObject& obj);  // no completion is sent

// Unfinished tweens of the object: delayed, running or paused.
[[nodiscard]] bool is_running(const GameObject& obj);
[[nodiscard]] std::size_t count(const GameObject& obj);
[[nodiscard]] bool is_running(TweenId id);

// Eases the main camera's orthographic size to `size` over `seconds`, replacing a running zoom.
void zoom_to(float size, float seconds, ZoomCallback on_complete = {}, Easing ease = EaseType::EaseOutQuad);
[[nodiscard]] bool is_zooming();

}  // namespace eng::tween
