#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/sound_description.hpp"

namespace eng {

// Renders a description to mono 16-bit samples. Pure and deterministic: noise comes from the
// description's seed, so the same description gives the same samples on every machine.
[[nodiscard]] std::vector<std::int16_t> synthesize(const SoundDescription& description, int sample_rate);

}  // namespace eng
