#pragma once
#include "engine/core/ids.hpp"

namespace eng {

class Engine;

// A part of the engine with state per object (input, physics, tweens, audio, rendering). The
// engine calls its phase hooks in the documented frame order.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void on_object_destroyed(ObjectId) {}
    virtual void on_scene_unloaded() {}
};

}  // namespace eng
