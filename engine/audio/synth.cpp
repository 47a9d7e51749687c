/*
 * Turns a sound description into samples by adding voices into one float buffer. An effect renders
 * its voices and their repeats directly; music goes through render_track, which makes a voice out
 * of each sounding note. Both end in render_voice, where the oscillator, crackle, filter, envelope
 * and tremolo are applied in turn. Scaling and clipping wait until the whole mix is done, so
 * overlapping voices may pass full scale on the way.
 */
#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr std::size_t kControlStep = 16;  // 2.7 kHz at 44.1 kHz: far above any vibrato or tremolo

// xorshift32: tiny and identical on every platform, unlike the standard distributions.
class NoiseSource {
public:
    // Xorshift maps zero to zero forever, so a zero seed is replaced.
    explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double unit() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state is never zero, so dividing by 2^32 gives a value above 0 and below 1.
        return state_ / 4294967296.0;
    }
    double bipolar() { return unit() * 2.0 - 1.0; }

private:
    std::uint32_t state_;
};

// Each voice (and each repeat of it) gets its own stream, so adding a voice leaves the others alone.
std::uint32_t voice_seed(std::uint32_t seed, std::uint32_t voice, std::uint32_t copy) {
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + (voice + 1) * 0xBF58476D1CE4E5B9ull + (copy + 1) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    z *= 0xD6E8FEB86659FD93ull;
    z ^= z >> 32;
    // The low bit keeps the seed from being zero.
    return static_cast<std::uint32_t>(z) | 1u;
}

double frac(double x) { return x - std::floor(x); }

// Rounds off the step of a square or saw so high notes do not alias into a harsh buzz.
double poly_blep(double t, double dt) {
    // Here t is the phase from 0 to 1 and dt the phase moved per sample. The correction falls from
    // 0 to -1 just after the wrap and rises from 0 to 1 just before it, and is zero elsewhere.
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

double envelope_level(const Envelope& e, double t, double duration) {
    double attack = e.attack, release = e.release;
    if (attack + release > duration) {  // a short note keeps the envelope's shape, squeezed
        // With attack 0.005, release 0.02 and a duration of 0.01 the scale is 0.4, giving 0.002
        // and 0.008, which fill the voice exactly.
        const double s = duration / (attack + release);
        attack *= s;
        release *= s;
    }
    double level;
    if (t < attack) {
        level = t / attack;
    } else if (e.decay > 0 && t < attack + e.decay) {
        const double x = 1.0 - (t - attack) / e.decay;
        level = e.sustain + (1.0 - e.sustain) * x * x;  // a curved fall sounds like a plucked thing
    } else {
        level = e.sustain;
    }
    // The release multiplies the level instead of replacing it, so it fades from wherever the
    // attack or decay has got to.
    if (release > 0 && t > duration - release) level *= std::max(0.0, (duration - t) / release);
    return level;
}

void render_voice(std::vector<float>& out, const VoiceDescription& v, double start, int rate, std::uint32_t seed) {
    const auto first = static_cast<std::size_t>(std::llround(start * rate));
    const auto count = static_cast<std::size_t>(std::llround(v.duration * rate));
    if (first >= out.size() || count == 0) return;
    // A voice running past the buffer is cut there, while its envelope and slides still follow the
    // full duration.
    const std::size_t n = std::min(count, out.size() - first);

    NoiseSource noise(seed);
    double freq = v.freq;
    // The per-sample ratio is the count-th root of the whole change, so multiplying by it after
    // each sample reaches slide_to after count samples.
    const double freq_step = v.slide_to && v.freq > 0 ? std::pow(*v.slide_to / v.freq, 1.0 / count) : 1.0;
    double cutoff = v.cutoff.value_or(0.0);
    const double cutoff_step = v.cutoff_to && cutoff > 0 ? std::pow(*v.cutoff_to / cutoff, 1.0 / count) : 1.0;
    double lowpass_a = cutoff > 0 ? 1.0 - std::exp(-kTwoPi * cutoff / rate) : 1.0;
    const auto grain = static_cast<std::size_t>(std::max(1, rate / 250));  // 4 ms

    // The held value is drawn before the loop for every wave, and crackle draws from the same
    // stream, so adding or moving a draw changes the noise that follows.
    double phase = 0, hold_phase = 0, held = noise.bipolar(), lowpass = 0, gate = 1, vibrato = 1, tremolo = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        if (v.crackle > 0 && i % grain == 0) gate = noise.unit() < v.crackle ? 1.0 : 0.0;
        // Slow wobbles are worked out every few samples; per sample they cost more than the tone.
        if (i % kControlStep == 0) {
            if (v.vibrato.active()) vibrato = std::exp2(v.vibrato.depth / 12.0 * std::sin(kTwoPi * v.vibrato.rate * t));
            // The cosine starts at 1, so a voice begins at full level; a depth of 0.4 swings
            // between 1.0 and 0.6.
            if (v.tremolo.active()) tremolo = 1.0 - v.tremolo.depth * (0.5 - 0.5 * std::cos(kTwoPi * v.tremolo.rate * t));
        }
        const double dt = freq * vibrato / rate;

        double s = 0;
        switch (v.wave) {
            case Wave::Sine: s = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: s = 1.0 - 4.0 * std::abs(frac(phase + 0.25) - 0.5); break;
            case Wave::Saw: {
                const double p = frac(phase + 0.5);  // starts at zero like the sine
                s = 2.0 * p - 1.0 - poly_blep(p, dt);
                break;
            }
            case Wave::Square: {
                // The square steps up at phase 0 and down at phase duty; the second correction
                // shifts the phase so that its wrap falls on the downward step.
                s = (phase < v.duty ? 1.0 : -1.0) + poly_blep(phase, dt) - poly_blep(frac(phase + 1.0 - v.duty), dt);
                break;
            }
            case Wave::Noise:
                if (freq <= 0) {
                    s = noise.bipolar();
                } else {
                    // At 11025 Hz and a rate of 44100, dt is 0.25, so a new value is drawn every
                    // fourth sample.
                    hold_phase += dt;
                    if (hold_phase >= 1.0) {
                        hold_phase -= std::floor(hold_phase);
                        held = noise.bipolar();
                    }
                    s = held;
                }
                break;
        }
        // Phase is accumulated rather than worked out from t, which keeps the wave continuous
        // while slides and vibrato change the frequency.
        phase = frac(phase + dt);
        freq *= freq_step;

        s *= gate;
        if (cutoff > 0) {
            lowpass += lowpass_a * (s - lowpass);
            s = lowpass;
            if (cutoff_step != 1.0) {
                cutoff *= cutoff_step;
                if (i % kControlStep == 0) lowpass_a = 1.0 - std::exp(-kTwoPi * cutoff / rate);
            }
        }
        double amp = v.volume * envelope_level(v.envelope, t, v.duration);
        out[first + i] += static_cast<float>(s * amp * tremolo);
    }
}

// Plays a track's notes from time 0; with `until` set the notes start over until then (a bass
// pattern under a longer melody), and the last one is cut to fit.
void render_track(std::vector<float>& out, const TrackDescription& track, double seconds_per_beat, double until, int rate,
                  std::uint32_t seed, std::uint32_t track_index) {
    double t = 0;
    std::uint32_t k = 0;
    // The small margin keeps rounding in the summed lengths from adding a sliver of a note. The
    // index wraps to repeat the pattern but k keeps counting, so repeated notes get different
    // noise.
    for (std::size_t i = 0; t < until - 1e-9; i = (i + 1) % track.notes.size(), ++k) {
        const Note& note = track.notes[i];
        const double length = std::min(note.beats * seconds_per_beat, until - t);
        if (note.freq > 0) {
            VoiceDescription v = track.instrument;
            v.freq = note.freq;
            // With a gate of 0.9, a 0.5 s note sounds for 0.45 s, and the next still starts at 0.5
            // s.
            v.duration = length * track.gate;
            render_voice(out, v, t, rate, voice_seed(seed, track_index, k));
        }
        t += length;
    }
}

}  // namespace

std::vector<std::int16_t> synthesize(const SoundDescription& d, int rate) {
    const auto total = static_cast<std::size_t>(std::llround(d.length() * rate));
    std::vector<float> mix(total, 0.0f);
    if (d.kind == SoundDescription::Kind::Effect) {
        for (std::size_t i = 0; i < d.voices.size(); ++i) {
            const VoiceDescription& v = d.voices[i];
            for (int copy = 0; copy < v.repeat; ++copy)
                render_voice(mix, v, v.start + copy * v.every, rate,
                             voice_seed(d.seed, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(copy)));
        }
    } else {
        const double spb = 60.0 / d.tempo;
        const double melody_length = d.melody.beats() * spb;
        render_track(mix, d.melody, spb, melody_length, rate, d.seed, 0);
        if (d.bass) render_track(mix, *d.bass, spb, melody_length, rate, d.seed, 1);
    }
    std::vector<std::int16_t> samples(total);
    for (std::size_t i = 0; i < total; ++i) {
        // Clipping before the conversion keeps the result within -32767 to 32767, so it fits 16
        // bits however many voices overlap.
        const double x = std::clamp(static_cast<double>(mix[i]) * d.volume, -1.0, 1.0);
        samples[i] = static_cast<std::int16_t>(std::lround(x * 32767.0));
    }
    return samples;
}

}  // namespace eng
