#pragma once
#include "engine/base/math.hpp"
#include "game/levels/common/drag_base.hpp"

namespace game {

// Turns its object by dragging around it, counter-clockwise only: the object follows the
// finger's angle while that is ahead of it and waits while the finger goes back. `count` adds
// one for every frame in which it turned.
class DragRotation : public DragBase {
public:
    float baseAngle = 0;  // pointer angle minus the object's own x-axis angle, at the press
    // Read by nothing; registered because scenes may set them.
    int flag1 = 0, flag2 = 0;
    eng::Vec3 vpos{};
    int flagb = 0;
    eng::Vec3 oldEulerAngles{};
    float previous = 0;
    eng::Vec3 screenPos{};
    float angleOffset = 0;
    float rotationSpeed = 1.0f;

    static inline int count = 0;  // never reset while the program runs

    static void reflect_class();

    void on_pointer_down() override;
    void on_pointer_drag() override;
    void on_pointer_up() override;

    // Degrees from the object to the pointer on screen, y up, counter-clockwise from +x.
    [[nodiscard]] float pointer_angle() const;
};

}  // namespace game
