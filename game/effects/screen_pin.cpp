/*
 * Measures the object against the main camera once in start, then rebuilds its position and scale
 * from those figures in each update, so errors do not add up.
 */
#include "game/effects/screen_pin.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"

namespace game {

void ScreenPin::reflect_class() { eng::registry().add<ScreenPin>("ScreenPin"); }

void ScreenPin::start() {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return;  // nothing to follow: it stays where it is
    const eng::Vec3 at = transform().position();
    const eng::Vec3 eye = camera->transform().position();
    offset_ = {at.x - eye.x, at.y - eye.y};
    scale_ = transform().local_scale();
    size_ = camera->orthographic_size;
}

void ScreenPin::update() {
    const eng::Camera* camera = eng::Camera::main();
    // size_ is still 0 if start found no camera; the test also keeps the division below valid.
    if (!camera || size_ <= 0) return;
    // Laid out at size 5 and now at 10, k is 2: an offset of 3 becomes 6 and the scale doubles.
    const float k = camera->orthographic_size / size_;
    const eng::Vec3 eye = camera->transform().position();
    transform().set_position({eye.x + offset_.x * k, eye.y + offset_.y * k, transform().position().z});
    transform().set_local_scale({scale_.x * k, scale_.y * k, scale_.z});
}

}  // namespace game
