#pragma once
#include "engine/base/math.hpp"
#include "engine/tween/camera_zoom.hpp"
#include "engine/tween/easing.hpp"

namespace eng {
class GameObject;
}

// Zooming onto a piece of equipment and back: the main camera's orthographic size eased to a
// value (the zoom, easeOutQuad) while the camera object moves (a tween of its local position).
//   level::zoom_camera(*MyCamera, {.size = 1.7f, .seconds = 1, .to = {1.24f, 0}, .speed = 1,
//                                  .delay = 0.1f, .ease = eng::EaseType::Spring});
//   level::zoom_out(eng::EaseType::Spring, &SlideSponge::Next_Do);
// What runs when the zoom ends is an eng::ZoomCallback: a free or static function, a lambda that
// captures nothing, or a by-name call (eng::ZoomCallback::send(obj, "Method")). None of them
// dangles when the component that started the zoom has been removed before it ends.
namespace game::level {

struct CameraShot {
    float size = 0;     // the main camera's orthographic size at the end
    float seconds = 0;  // how long the zoom takes
    eng::Vec2 to{};     // where the camera object goes (local x and y; z is kept)
    float speed = 0;    // of that move, units per second
    float delay = 0;    // seconds before the move begins (the zoom begins at once)
    eng::EaseType ease = eng::EaseType::Linear;  // of the move
};

inline constexpr float kZoomInSize = 1.7f;
inline constexpr float kZoomOutSize = 3.2f;
inline constexpr float kZoomOutSeconds = 2.0f;
inline constexpr float kZoomOutSpeed = 3.0f;
// The camera object every zoom-out takes back to (0, 0).
inline constexpr const char* kCameraObject = "Camera";

// Starts the zoom and the move together. Throws when there is no main camera.
void zoom_camera(eng::GameObject& camera, const CameraShot& shot, eng::ZoomCallback done = {});

// Back to the whole playground: size 3.2 over 2 s and "Camera" to (0, 0) at speed 3, at once,
// with the given easing of the move.
void zoom_out(eng::EaseType ease, eng::ZoomCallback done = {});

}  // namespace game::level
