#pragma once
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace game {

// Holds its object on the spot of the screen where the scene put it, whatever the main camera
// does: it follows the camera object and grows and shrinks with the orthographic size, so a
// corner button (home) stays in its corner, at its size, through every zoom. Put it on a holder
// of the button, since a button's press animates the button's own scale.
// It follows in the update step, so during a zoom it trails the camera by one frame.
class ScreenPin : public eng::Component {
public:
    static void reflect_class();

    void start() override;
    void update() override;

private:
    eng::Vec2 offset_{};   // from the camera object, at the scene's size
    eng::Vec3 scale_{1, 1, 1};
    float size_ = 0;       // the orthographic size the scene was laid out at
};

}  // namespace game
