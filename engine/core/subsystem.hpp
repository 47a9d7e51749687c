#pragma once
#include "engine/base/ids.hpp"

namespace eng {

struct Time;

// Where in the frame a subsystem does its work; subsystems of one phase run in the order they
// were installed (tweens before physics, so contacts see where the tweens put things).
enum class FramePhase {
    BeforeUpdate,      // input: queued events, then pointer callbacks
    AfterRoutines,     // tweens, physics
    AfterDestruction,  // the deferred scene load
    EndOfFrame,        // audio clocks
    None,              // state only (the platform's services)
};

// A part of the engine with state per object (input, physics, tweens, audio, scenes). The core
// knows it only through this interface; the program's composition root installs each one.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void run_phase(const Time&) {}
    virtual void on_object_destroyed(ObjectId) {}
    virtual void on_scene_unloaded() {}
    virtual void on_paused(bool) {}
    virtual void on_covered(bool) {}
};

}  // namespace eng
