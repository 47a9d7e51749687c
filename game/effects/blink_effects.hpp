#pragma once
#include "engine/core/component.hpp"

namespace game {

// Blinking markers: a routine started when the component starts, repeating while the object
// lives. Hiding the object ends it, and showing it again does not bring it back.

// 0.2 s as it is, then 0.2 s white and opaque, then clear, and again.
class ReadyEffect : public eng::Component {
public:
    void start() override;
    eng::Routine Blink();
    static void reflect_class();
};

// Clear for a random 0..1 s, opaque for another random 0..1 s, and again; `time` is the length
// of the phase running now. A phase of 0 s still waits for the next frame.
class BlinkEffect : public eng::Component {
public:
    float time = 0;

    void start() override;
    eng::Routine Blink();
    static void reflect_class();
};

}  // namespace game
