#include "engine/audio/audio_system.hpp"

namespace eng {

void AudioSystem::update(const Time&) {}

}  // namespace eng
