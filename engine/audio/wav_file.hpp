#pragma once
#include <string>

#include "engine/audio/clip.hpp"

namespace eng {

// A clip as a RIFF WAVE file: PCM, mono, 16-bit, little-endian, at the clip's own rate.
[[nodiscard]] std::string wav_bytes(const Clip& clip);

// Writes `wav_bytes(clip)` to `path`; false (and `why`) when the file cannot be written whole.
bool write_wav(const Clip& clip, const std::string& path, std::string& why);

}  // namespace eng
