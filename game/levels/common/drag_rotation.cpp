#include "game/levels/common/drag_rotation.hpp"

#include <cmath>

#include "engine/base/errors.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "game/shell/sound.hpp"

namespace game {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// Signed turn from `from` to `to` in degrees, in (-180, 180].
float delta_angle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float angle_of(float y, float x) { return std::atan2(y, x) * kDegreesPerRadian; }

}  // namespace

void DragRotation::reflect_class() {
    eng::registry()
        .add<DragRotation>("DragRotation")
        .field("screenPoint", &DragRotation::screenPoint)
        .field("offset", &DragRotation::offset)
        .field("baseAngle", &DragRotation::baseAngle)
        .field("flag1", &DragRotation::flag1)
        .field("flag2", &DragRotation::flag2)
        .field("vpos", &DragRotation::vpos)
        .field("flagb", &DragRotation::flagb)
        .field("oldEulerAngles", &DragRotation::oldEulerAngles)
        .field("previous", &DragRotation::previous)
        .field("screenPos", &DragRotation::screenPos)
        .field("angleOffset", &DragRotation::angleOffset)
        .field("rotationSpeed", &DragRotation::rotationSpeed)
        .static_field("count", &DragRotation::count);
}

float DragRotation::pointer_angle() const {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) throw eng::MissingError("no main camera is shown");
    const eng::Vec2 pointer = eng::input().pointer_position();
    const eng::Vec2 centre = camera->world_to_screen(transform().position());
    // Our screen y runs down; the angle is taken with y up so counter-clockwise stays positive.
    return angle_of(centre.y - pointer.y, pointer.x - centre.x);
}

void DragRotation::on_pointer_down() {
    const eng::Vec3 axis = transform().right();
    baseAngle = pointer_angle() - angle_of(axis.y, axis.x);
    ActionDownEvent.raise();
}

void DragRotation::on_pointer_drag() {
    const float wanted = pointer_angle() - baseAngle;
    float current = std::fmod(transform().euler().z, 360.0f);
    if (current < 0) current += 360.0f;
    if (delta_angle(current, wanted) > 0) {
        ++count;
        transform().set_euler({0, 0, wanted});
    }
    ActionMoveEvent.raise();
}

void DragRotation::on_pointer_up() {
    show_cursor();
    sound::stop("WallSound");
    ActionUpEvent.raise();
}

}  // namespace game
