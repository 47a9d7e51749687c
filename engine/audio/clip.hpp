#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A synthesised sound: mono 16-bit samples at `sample_rate`. An empty clip is silent and has no
// length, so playing it never counts as playing.
struct Clip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    int sample_rate = kSampleRate;
    std::vector<std::int16_t> samples;

    [[nodiscard]] bool empty() const { return samples.empty(); }
    [[nodiscard]] double length() const {
        return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0;
    }
    [[nodiscard]] int peak() const;  // largest absolute sample, 0..32768
};

}  // namespace eng
