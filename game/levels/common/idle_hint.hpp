#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/ids.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace game {

// Help for a child who has stopped: after kIdleSeconds with no touch while there is something to
// do (a tool that is still coming in does not count), the hand shows the next
// thing to do. A tool that can be dragged gets the hand sliding from it to where it goes (its
// drag's hint_target), or tapping it when it has no one place; otherwise the first of `buttons`
// that a press would reach gets the hand tapping on it. The next touch clears the hint, and so
// does the thing it shows going out of reach (a dialog slid over it, its button switched off);
// it comes back after the next idle spell. The clock is game time, so a paused game or a shown ad
// does not count as idle.
//   {"name": "IdleHint", "components": [{"type": "IdleHint", "hand": "IdleHint/Hand",
//                                         "buttons": ["Play"]}],
//    "children": [{"name": "Hand", "active": false, "components": [{"type": "Sprite", ...}]}]}
class IdleHint : public eng::Component {
public:
    static constexpr double kIdleSeconds = 6.0;
    static constexpr float kSlideSeconds = 1.2f;
    static constexpr double kRepeatSeconds = 2.0;  // one slide and a rest, then again
    // The hand's picture is drawn centred; its fingertip is this far from the centre.
    static constexpr eng::Vec2 kFingertip{-0.12f, 0.52f};

    eng::ObjectRef hand;
    std::vector<eng::ObjectRef> buttons;  // in order of preference

    static void reflect_class();

    void update() override;
    void on_disable() override;

    [[nodiscard]] bool showing() const { return showing_; }
    void clear();

private:
    struct Hint {
        eng::Vec3 from;
        std::optional<eng::Vec3> to;  // nothing: tap at `from`
        eng::ObjectId what;           // the tool or button shown
        bool button = false;
    };
    [[nodiscard]] std::optional<Hint> next_hint() const;
    [[nodiscard]] bool still_offered() const;  // what the hint shows is still there to do
    void show(const Hint& hint);
    eng::Routine play(Hint hint, std::uint64_t round);

    double idle_ = 0;  // seconds with no touch and something to do
    double look_ = 0;
    bool had_hint_ = false;  // the last look found something to do
    bool showing_ = false;
    eng::ObjectId shown_what_;
    bool shown_button_ = false;
    std::uint64_t round_ = 0;  // a new hint or a clear ends the routine of the last one
};

}  // namespace game
