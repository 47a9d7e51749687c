#pragma once
#include "engine/core/component.hpp"
#include "engine/routine/routine.hpp"

namespace game {

// Every tap gets an answer, even where there is nothing to do.

// Scenery (the sun, a tree, a cloud) gives a small happy hop and a chirp when tapped. Its collider
// sits far behind everything else, so it only takes taps that land on nothing the game uses.
//   {"type": "HappyTap"}   with an AudioSource for the chirp made if there is none
//   {"type": "HappyTap", "behind": false}   its collider left where it is
class HappyTap : public eng::Component {
public:
    static constexpr float kBehind = 40.0f;  // world units behind the object's own depth
    static constexpr float kHop = 0.12f;     // share of its size it grows by

    // False for a piece whose own collider serves another press too (the merry-go-round the
    // finger turns): the collider stays where it is, and a tap hops it as well.
    bool behind = true;

    static void reflect_class();
    void start() override;
    void on_pointer_down() override;

private:
    eng::Routine hop();
    bool hopping_ = false;
};

// A locked level card: it cannot be played yet, but a tap on it still gets a soft "not yet": a
// small wobble and the "locked" sound. Unlocked (its TouchButton on), it leaves the card alone.
class LockedCard : public eng::Component {
public:
    static constexpr float kWobbleDegrees = 7.0f;

    static void reflect_class();
    void start() override;
    void update() override;

    [[nodiscard]] bool locked() const;

private:
    eng::Routine wobble();
    bool wobbling_ = false;
};

}  // namespace game
