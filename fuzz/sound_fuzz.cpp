// Sound descriptions: any bytes either parse or give a DescriptionError, and whatever parses
// synthesises to exactly its length in samples, without crashing or hanging.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/sound_description.hpp"
#include "engine/audio/synth.hpp"
#include "fuzz/fuzz_engine.hpp"

namespace {

// Low, so a minute-long description costs little; the synthesiser works the same at any rate.
constexpr int kRate = 4000;

// Work of a description in voice-seconds; the fuzzer would spend its time in long renders.
double voice_seconds(const eng::SoundDescription& d) {
    if (d.kind == eng::SoundDescription::Kind::Music) return d.length() * (d.bass ? 2 : 1);
    double total = 0;
    for (const auto& v : d.voices) total += v.repeat * v.duration;
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::SoundDescription d;
    try {
        d = eng::parse_sound_description(text);
    } catch (const eng::DescriptionError&) {
        return 0;
    }
    if (!(d.length() >= 0 && d.length() <= 60.0)) fuzzing::finding();
    if (voice_seconds(d) > 600) return 0;
    const auto samples = eng::synthesize(d, kRate);
    if (samples.size() != static_cast<std::size_t>(std::llround(d.length() * kRate))) fuzzing::finding();
    return 0;
}
