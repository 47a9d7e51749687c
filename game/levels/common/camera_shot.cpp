/*
 * Starts two independent tweens for a camera shot, one for the size and one for the position. The
 * callback belongs to the size tween alone, so it does not wait for the move.
 */
#include "game/levels/common/camera_shot.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/base/errors.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/camera.hpp"
#include "engine/tween/tween.hpp"

namespace game::level {

void zoom_camera(eng::GameObject& camera, const CameraShot& shot, eng::ZoomCallback done) {
    // Checked first, so a failure starts neither tween.
    if (!eng::Camera::main()) throw eng::MissingError("no main camera is shown");
    eng::tween::zoom_to(shot.size, shot.seconds, std::move(done));
    eng::tween::move_local_to(camera, {.to = {.x = shot.to.x, .y = shot.to.y},
                                       .speed = shot.speed,
                                       .delay = shot.delay,
                                       .ease = shot.ease});
}

// From the SeeSaw's (-2.02, -1.1) the way back is about 2.3 units, or 0.77 s at speed 3, well
// within the 2 s zoom.
void zoom_out(eng::EaseType ease, eng::ZoomCallback done) {
    zoom_camera(eng::find(kCameraObject),
                {.size = kZoomOutSize, .seconds = kZoomOutSeconds, .to = {0, 0}, .speed = kZoomOutSpeed, .ease = ease},
                std::move(done));
}

}  // namespace game::level
