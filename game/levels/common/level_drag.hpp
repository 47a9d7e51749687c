#pragma once
#include <optional>

#include "engine/base/math.hpp"
#include "game/levels/common/drag_base.hpp"

namespace eng {
class Sprite;
}

namespace game {

// The drag skeleton the five level drag components share (GroundDrag, CleaningDrag,
// RepairingDrag, DecorDrag, TruckLoadDrag). It runs the fixed steps; a level adds its own by
// overriding the hooks, each called at its place:
//
//   start:    Pos = local position, Sort = sprite draw order (0 for a root without a sprite:
//             one that holds its pictures as children); CPosition = Result = local position
//             (unless Style::records_lane_points is off)
//   press:    offset; press_sound() ["TouchSound"]; press_steps(); pause the object's tweens
//             (its pulse freezes); raise ActionDownEvent
//   drag:     target = pointer world point + offset; follow(target) [world position
//             (target x, target y, drag_z())]; drag_steps(target) [if placed(target): on_placed()];
//             raise ActionMoveEvent (also in the frame the object was placed)
//   release:  cursor visible; if returns_on_release(): Sort (when the root has a sprite) and
//             Pos back at once;
//             release_steps(); resume the tweens; after_resume_steps(); raise ActionUpEvent
//
// A placed object calls OnEnableFalse() from on_placed(): its drag component, selectEffect and
// box collider go (at the end of the frame) and it is hidden, so no release reaches it.
//
// A level drag with one kind of object overrides the hooks:
//   class DecorDrag : public LevelDrag {
//       void press_steps() override { lift_over_mark(); }
//       float drag_z() const override { return current_z(); }
//       bool placed(eng::Vec3) override { return near_mark(0.4f); }
//       void on_placed() override { ...; show_mark_placed(game_object()); OnEnableFalse(); }
//       void release_steps() override { drop_mark(); }
//   };
// one with several kinds gives each a role (RoleDrag, drag_roles.hpp). Both register with
// register_level_drag<DecorDrag>("DecorDrag") (drag_registration.hpp).
class LevelDrag : public DragBase {
public:
    eng::Vec3 Pos{};        // local position at start; a release puts the object back here
    eng::Vec3 cPos{};       // nothing reads it; registered because scenes may set it
    int Sort = 0;           // the sprite's draw order at start; a release restores it
    float distance = 0;     // the last distance measured to the target mark
    eng::Vec3 Result{};     // local position at start; the lawn mower keeps its last step here
    eng::Vec3 CPosition{};  // local position at start; the lawn mower keeps its world position here
    float Diff = 0;         // nothing reads it; registered because scenes may set it
    int a = 0;              // nothing reads it; registered because scenes may set it

    static constexpr int kHeldOrder = 55;  // a held object is drawn above the scene

    void start() override;
    void on_pointer_down() final;
    void on_pointer_drag() final;
    void on_pointer_up() final;

    // Takes the object out of play: removes this component, its selectEffect and its box
    // collider (those that are there) and hides it, unless Style::hide_on_retire is off.
    virtual void OnEnableFalse();

    // Where the idle hint's hand slides this object to (world point): by default its target mark
    // when that is shown; nothing when the object has no one place to go (the hand taps it).
    [[nodiscard]] virtual std::optional<eng::Vec3> hint_target() const;

protected:
    struct Style {
        bool hide_on_retire = true;      // TruckLoadDrag: the basket stays shown
        bool records_lane_points = true;  // TruckLoadDrag: its start records only Pos and Sort
    };

    LevelDrag() = default;
    explicit LevelDrag(Style style) : style_(style) {}

    // Hooks, in the order the skeleton calls them (see above).
    virtual void press_sound();
    virtual void press_steps() {}
    [[nodiscard]] virtual float drag_z() const { return 0.0f; }
    virtual void follow(eng::Vec3 target);
    virtual void drag_steps(eng::Vec3 target);
    [[nodiscard]] virtual bool placed(eng::Vec3 /*target*/) { return false; }
    virtual void on_placed() {}
    [[nodiscard]] virtual bool returns_on_release() const { return true; }
    virtual void release_steps() {}
    virtual void after_resume_steps() {}

    // Helpers for the hooks.
    [[nodiscard]] eng::Sprite& sprite() const;      // the object's sprite; throws when it has none
    [[nodiscard]] eng::Sprite* root_sprite() const;  // or nullptr: its pictures may be children
    [[nodiscard]] float current_z() const;          // the object's world z now ("keeps its depth")
    // distance = world distance (all three axes) to the target mark "P" + name; returns it.
    float measure_mark_distance();
    // Whether the object is now closer than `below` to its mark (storing `distance`).
    [[nodiscard]] bool near_mark(float below) { return measure_mark_distance() < below; }
    // Press of an object placed on a mark: drawn above the scene (kHeldOrder), its mark half shown.
    void lift_over_mark();
    // Release of such an object: its mark hidden again.
    void drop_mark();
    // Placing it: the mark opaque and bounced down to half size, the object out of play.
    void settle_on_mark();
    // Removes this component and the object's selectEffect (at the end of the frame).
    void remove_drag_and_highlight();
    // That, and the box collider too; hides the object if asked.
    void remove_from_play(bool hide);

private:
    Style style_{};
};

}  // namespace game
