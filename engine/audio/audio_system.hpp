#pragma once
#include "engine/core/subsystem.hpp"

namespace eng {

struct Time;

// Clips, sources and the output device (SDL2_mixer in a window, a clock per source headless).
class AudioSystem : public Subsystem {
public:
    void update(const Time& time);
};

}  // namespace eng
