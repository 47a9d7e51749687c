#pragma once
#include "engine/core/component.hpp"

namespace game {

// On the paint brush (or a child of it), with a trigger collider: every paint mask ("mask") it
// touches goes at once and is counted; the 33rd ends the painting and opens the rope.
class brushTrig : public eng::Component {
public:
    static constexpr int kMasks = 33;

    static void reflect_class();

    void on_trigger_enter(eng::Collider& other) override;
};

}  // namespace game
