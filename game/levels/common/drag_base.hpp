#pragma once
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "game/levels/common/action_event.hpp"

namespace game {

// What every drag component carries: the pointer offset taken at the press and the three drag
// events. The level drags (LevelDrag), `Drag` and `DragRotation` build on it.
class DragBase : public eng::Component {
public:
    eng::Vec3 screenPoint{};  // never assigned: its depth (0) is where the pointer meets the world
    eng::Vec3 offset{};       // the object's world position minus the pointer world point, at the press
    ActionEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void update() override {}  // the drag components do nothing every frame

protected:
    DragBase() = default;

    // offset = world position - pointer world point.
    void take_offset();
    // Where the object should be now: the pointer world point plus `offset`.
    [[nodiscard]] eng::Vec3 pointer_target() const;
    // The system cursor comes back on every release.
    static void show_cursor();
};

}  // namespace game
