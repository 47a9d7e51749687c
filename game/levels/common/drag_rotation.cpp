/*
 * Turns an object with the pointer in one direction only. A press stores the gap between the
 * pointer's angle and the object's; each drag frame subtracts that gap from the new pointer angle,
 * and the object takes the result only when delta_angle puts it ahead.
 */
#include "game/levels/common/drag_rotation.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "game/levels/common/pointer_angle.hpp"
#include "game/shell/sound.hpp"

namespace game {
namespace {

// Signed turn from `from` to `to` in degrees, in (-180, 180].
float delta_angle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    // fmod keeps the sign of the difference, so negatives are shifted up before the half-turn
    // test: 350 to 10 gives -340, then 20; 10 to 350 gives 340, then -20.
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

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

float DragRotation::pointer_angle() const { return pointer_angle_around(transform()); }

void DragRotation::on_pointer_down() {
    baseAngle = pointer_angle() - x_axis_angle(transform());
    ActionDownEvent.raise();
}

void DragRotation::on_pointer_drag() {
    // Pressing at 100 degrees with the object at 30 stores 70; the pointer at 110 then wants 40,
    // which is ahead, while at 95 it wants 25 and the object waits.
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
