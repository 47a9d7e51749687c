#pragma once
#include "engine/core/component.hpp"

namespace game {

// Turns its object about its centre with the finger, keeping the angle the finger had to the
// object's x axis at the press, so it never jumps.
class RotateAxix : public eng::Component {
public:
    float baseAngle = 0;  // pointer angle minus the object's x-axis angle at the press, degrees

    static void reflect_class();

    void on_pointer_down() override;
    void on_pointer_drag() override;

private:
    [[nodiscard]] float pointer_angle() const;
};

}  // namespace game
