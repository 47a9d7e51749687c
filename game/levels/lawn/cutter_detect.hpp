#pragma once
#include "engine/core/component.hpp"

namespace game {

// On every tuft of grass (which has a trigger collider): the first mower to touch it throws up
// its clippings and the tuft is gone. Anything else passes through.
class CutterDetect : public eng::Component {
public:
    static void reflect_class();
    void on_trigger_enter(eng::Collider& other) override;
};

}  // namespace game
