#pragma once
#include "engine/core/subsystem.hpp"

namespace eng {

struct Time;

// Every running tween, kept per object.
class TweenSystem : public Subsystem {
public:
    void advance(const Time& time);
};

}  // namespace eng
