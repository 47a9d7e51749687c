#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// What a sound file says, checked and with its defaults filled in. Two kinds: an effect is a few
// layered voices; music is a melody (and an optional bass line) from a note list.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    double attack = 0.005;  // seconds up to full level
    double decay = 0.0;     // seconds down to the sustain level
    double sustain = 1.0;   // 0..1
    double release = 0.02;  // seconds at the end of the voice, down to silence
};

struct Wobble {
    double rate = 0.0;   // Hz
    double depth = 0.0;  // vibrato: semitones; tremolo: 0..1 of the level
    [[nodiscard]] bool active() const { return rate > 0.0 && depth > 0.0; }
};

struct VoiceDescription {
    Wave wave = Wave::Sine;
    double freq = 440.0;  // Hz; for noise, how often the value changes (0: every sample)
    std::optional<double> slide_to;  // Hz at the end of the voice, reached on an exponential path
    double start = 0.0;
    double duration = 0.0;
    double volume = 1.0;
    double duty = 0.5;  // square only
    Envelope envelope;
    Wobble vibrato;
    Wobble tremolo;
    std::optional<double> cutoff;     // one-pole low-pass, Hz
    std::optional<double> cutoff_to;  // the low-pass slides there over the voice
    double crackle = 0.0;             // 0: steady; else the share of 4 ms grains that sound
    int repeat = 1;                   // copies of the voice...
    double every = 0.0;               // ...this many seconds apart

    [[nodiscard]] double end() const { return start + (repeat - 1) * every + duration; }
};

struct Note {
    double freq = 0.0;  // 0 for a rest
    double beats = 1.0;
};

struct TrackDescription {
    VoiceDescription instrument;  // wave, volume, envelope, vibrato, tremolo, duty, cutoff
    double gate = 0.9;            // share of each note's length that sounds
    std::vector<Note> notes;
    [[nodiscard]] double beats() const;
};

struct SoundDescription {
    enum class Kind { Effect, Music };
    Kind kind = Kind::Effect;
    double volume = 1.0;
    std::uint32_t seed = 1;
    // Effect.
    double duration = 0.0;
    std::vector<VoiceDescription> voices;
    // Music: the length is the melody's beats at the tempo, plus the tail.
    double tempo = 120.0;
    TrackDescription melody;
    std::optional<TrackDescription> bass;  // repeats until the melody ends
    double tail = 0.0;

    [[nodiscard]] double length() const;  // seconds
};

// A description that cannot be used; `field` is a path into the file like "voices[1].wave".
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(std::string field, const std::string& what)
        : std::runtime_error((field.empty() ? std::string() : field + ": ") + what), field_(std::move(field)) {}
    [[nodiscard]] const std::string& field() const { return field_; }

private:
    std::string field_;
};

// Throws DescriptionError.
[[nodiscard]] SoundDescription parse_sound_description(std::string_view json_text);

// "A4" is 440 Hz; "C#5" and "Db5" are the same key. Nothing for a name that is not a note.
[[nodiscard]] std::optional<double> note_frequency(std::string_view name);

}  // namespace eng
