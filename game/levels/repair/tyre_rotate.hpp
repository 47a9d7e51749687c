#pragma once
#include "engine/core/component.hpp"

namespace game {

// Turns its object clockwise about its own z axis, 25 degrees a second, for ever.
class TyreRotate : public eng::Component {
public:
    static constexpr float kDegreesPerSecond = 25.0f;

    static void reflect_class();

    void update() override;
};

}  // namespace game
