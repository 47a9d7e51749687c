#pragma once
#include "engine/core/component.hpp"

namespace game {

// The welding torch's tip (a child of the torch, with a trigger collider; its own child 0 is
// the sparks). Held on a crack it burns the crack's alpha away; the first contact frame after
// the crack is gone ends the welding and opens the seesaw.
class Soldier : public eng::Component {
public:
    static constexpr float kWeldPerSecond = 0.2f;  // a whole crack takes 5 s of contact

    static void reflect_class();

    // The first frame of a contact welds like every later one.
    void on_trigger_enter(eng::Collider& other) override { weld(other); }
    void on_trigger_stay(eng::Collider& other) override { weld(other); }
    void on_trigger_exit(eng::Collider& other) override;

private:
    void weld(eng::Collider& other);
    void finish_welding(eng::GameObject& crack);
};

}  // namespace game
