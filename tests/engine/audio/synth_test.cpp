/*
 * Renders descriptions to 16-bit samples and measures what comes out. render chains the parser and
 * the synthesizer, and checksum, peak and pitch each reduce a stretch of samples to one number
 * that the tests compare with figures worked out from the text. Times in seconds become sample
 * indexes by multiplying with kRate, so the rate used for rendering and for measuring must stay
 * the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/sound_description.hpp"
#include "engine/audio/synth.hpp"

namespace {

constexpr int kRate = 44100;

std::vector<std::int16_t> render(const std::string& text) {
    return eng::synthesize(eng::parse_sound_description(text), kRate);
}

std::uint64_t checksum(const std::vector<std::int16_t>& s) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (std::int16_t v : s) {
        // The cast to 16 unsigned bits keeps a negative sample from being sign-extended: -1 goes
        // in as 0xffff and not as 64 set bits. The hash takes a whole sample per step, and its
        // multiplication wraps, which is well defined for unsigned numbers.
        h ^= static_cast<std::uint16_t>(v);
        h *= 1099511628211ull;
    }
    return h;
}

int peak(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int best = 0;
    // The end is clamped to the size, so the default covers the whole sound, and an empty range
    // gives 0. Widening to int lets -32768 count as 32768.
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) best = std::max(best, std::abs(static_cast<int>(s[i])));
    return best;
}

// Pitch from upward zero crossings over a stretch of samples.
double pitch(const std::vector<std::int16_t>& s, double from_s, double to_s) {
    // A steady tone crosses upward once per period, so the count divided by the time is its
    // frequency. The count can be off by about one, which is 1.25 Hz over 0.8 s but 10 Hz over 0.1
    // s, hence the wider tolerances for short windows. The end is not clamped here: to_s must lie
    // within the sound.
    const auto a = static_cast<std::size_t>(from_s * kRate), b = static_cast<std::size_t>(to_s * kRate);
    int ups = 0;
    for (std::size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++ups;
    return ups / (to_s - from_s);
}

TEST(AudioSynth, TheSameDescriptionGivesTheSameSamplesAndTheSeedChangesTheNoise) {
    const std::string text = R"({"seed": 42, "voices": [
        {"wave": "noise", "cutoff": 3000, "crackle": 0.4, "duration": 0.3, "volume": 0.5},
        {"wave": "square", "freq": 330, "slideTo": 660, "duration": 0.25, "vibrato": {"rate": 6, "depth": 0.3}}]})";
    const auto first = render(text);
    const auto second = render(text);
    // The longer voice, 0.3 s of noise, decides the length.
    ASSERT_EQ(first.size(), static_cast<std::size_t>(0.3 * kRate));
    EXPECT_EQ(checksum(first), checksum(second));
    EXPECT_EQ(first, second);
    EXPECT_GT(peak(first), 3000);

    std::string reseeded = text;
    // The first "42" in the text is the seed, so nothing else about the sound changes.
    reseeded.replace(reseeded.find("42"), 2, "43");
    const auto other = render(reseeded);
    EXPECT_EQ(other.size(), first.size());
    EXPECT_NE(checksum(other), checksum(first));
    // Only noise draws on the seed; a pure tone is the same under any seed.
    EXPECT_EQ(render(R"({"seed": 1, "voices": [{"wave": "saw", "freq": 200, "duration": 0.1}]})"),
              render(R"({"seed": 9, "voices": [{"wave": "saw", "freq": 200, "duration": 0.1}]})"));
}

TEST(AudioSynth, EachWaveformReachesItsVolumeAndFadesInAndOut) {
    struct Case { const char* wave; double volume; double tolerance; };
    const Case cases[] = {{"sine", 0.5, 0.01}, {"triangle", 0.5, 0.01}, {"square", 0.4, 0.08},
                          {"saw", 0.4, 0.08},  {"noise", 0.6, 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        const std::string text = std::string(R"({"volume": 0.8, "voices": [{"wave": ")") + c.wave +
                                 R"(", "freq": 220, "duration": 0.5, "volume": )" + std::to_string(c.volume) + "}]}";
        const auto s = render(text);
        ASSERT_EQ(s.size(), static_cast<std::size_t>(0.5 * kRate));
        // The sound's volume multiplies the voice's: for the sine 0.5 * 0.8 * 32767 is about
        // 13107, with 1% allowed either way.
        const double expected = c.volume * 0.8 * 32767;
        EXPECT_NEAR(peak(s), expected, expected * c.tolerance);
        // The default envelope opens and closes the sound, so it starts and ends without a click.
        EXPECT_LT(std::abs(s.front()), 50);
        EXPECT_LT(std::abs(s.back()), 50);
        // Twenty samples are about 0.45 ms, in which the fade-in must still be below a fifth of
        // the full level.
        EXPECT_LT(peak(s, 0, 20), expected * 0.2);
    }
}

TEST(AudioSynth, PitchFollowsTheFrequencyTheSlideAndTheVibrato) {
    const auto steady = render(R"({"voices": [{"wave": "sine", "freq": 440, "duration": 1}]})");
    EXPECT_NEAR(pitch(steady, 0.1, 0.9), 440, 3);

    // An exponential slide from 220 to 880 passes 440 half way.
    const auto slide = render(R"({"voices": [{"wave": "triangle", "freq": 220, "slideTo": 880, "duration": 1}]})");
    // The slide covers a ratio of 880/220 = 4 in one second, so the frequency at time t is 220 *
    // 4^t. Each check uses the middle of its window: at 0.05 s that is about 235.8 Hz, and at 0.95
    // s about 821 Hz.
    EXPECT_NEAR(pitch(slide, 0.0, 0.1), 220 * std::pow(4.0, 0.05), 15);
    EXPECT_NEAR(pitch(slide, 0.45, 0.55), 440, 15);
    EXPECT_NEAR(pitch(slide, 0.9, 1.0), 880 * std::pow(4.0, -0.05), 30);

    // Vibrato wobbles around the note without moving it.
    const auto wobble = render(R"({"voices": [{"wave": "sine", "freq": 440, "duration": 1,
                                               "vibrato": {"rate": 5, "depth": 1}}]})");
    // Five swings a second over one second are five whole cycles, so the rises and falls roughly
    // cancel in the count.
    EXPECT_NEAR(pitch(wobble, 0.0, 1.0), 440, 6);
    EXPECT_NE(wobble, steady);
}

TEST(AudioSynth, RepeatsSoundAtTheirTimesWithSilenceBetween) {
    const auto s = render(R"({"voices": [{"wave": "sine", "freq": 500, "duration": 0.05, "repeat": 3, "every": 0.2,
                                          "start": 0.1}]})");
    ASSERT_EQ(s.size(), static_cast<std::size_t>(0.55 * kRate));
    auto at = [](double t) { return static_cast<std::size_t>(t * kRate); };
    EXPECT_EQ(peak(s, 0, at(0.1)), 0);
    for (double start : {0.1, 0.3, 0.5}) {
        EXPECT_GT(peak(s, at(start), at(start + 0.05)), 25000) << start;
        // The gap is measured 1 ms inside its edges, so rounding a time to an index cannot pull in
        // a sounding sample. The third repeat ends the sound at 0.55 s and has no gap after it.
        if (start < 0.5) EXPECT_EQ(peak(s, at(start + 0.051), at(start + 0.199)), 0) << start;
    }
}

TEST(AudioSynth, MusicLengthMatchesItsNotesAndRestsAreSilent) {
    struct Case { const char* tempo; const char* notes; const char* tail; double seconds; };
    // The seconds are beats times 60/tempo plus the tail: the first row has 1 + 0.5 + 1.5 = 3
    // beats of 0.5 s, the last 3 beats of 0.3 s and 0.4 s of tail. The short bass added to each
    // row must not change that.
    const Case cases[] = {
        {"120", R"(["C5", "D5:0.5", "rest:1.5"])", "0", 1.5},
        {"100", R"(["A4:2", "rest", "G4:0.25", "G4:0.75"])", "0", 4 * 0.6},
        {"200", R"(["C6:3"])", "0.4", 0.9 + 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        const std::string text = std::string(R"({"type": "music", "tempo": )") + c.tempo + R"(, "tail": )" + c.tail +
                                 R"(, "melody": {"notes": )" + c.notes + R"(}, "bass": {"notes": ["C3:0.75"]}})";
        // Sums such as 0.9 + 0.4 are not exact in binary, so the product is rounded; cutting it
        // off could lose a sample.
        EXPECT_EQ(render(text).size(), static_cast<std::size_t>(std::llround(c.seconds * kRate)));
    }

    // At 120 bpm a beat is 0.5 s: the rest between the two notes is silence, the A is 440 Hz.
    const auto s = render(R"({"type": "music", "tempo": 120, "melody": {"gate": 0.8, "notes": ["A4:2", "rest", "E5"]}})");
    ASSERT_EQ(s.size(), static_cast<std::size_t>(2.0 * kRate));
    const auto sample = [](double t) { return static_cast<std::size_t>(t * kRate); };
    EXPECT_NEAR(pitch(s, 0.05, 0.75), 440, 4);
    EXPECT_EQ(peak(s, sample(0.8) + 1, sample(1.5)), 0);  // gate 0.8 of the A's second, then the rest
    // E5 starts at 1.5 s and, with gate 0.8 of its half second, sounds until 1.9 s, so the window
    // lies inside it.
    EXPECT_NEAR(pitch(s, 1.55, 1.85), 659.26, 8);
    EXPECT_LT(std::abs(s.back()), 50);  // notes end inside their length, so the loop joins cleanly
}

TEST(AudioSynth, ABassPatternRepeatsUnderTheMelodyAndIsCutAtItsEnd) {
    // The melody is silent and only sets the length, three beats of one second, so the crossings
    // counted belong to the bass. With gate 1 and no attack or release the bass fills its two
    // beats, and its second pass, begun at 2 s, is cut after one second.
    const auto with_bass = render(R"({"type": "music", "tempo": 60, "melody": {"volume": 0, "notes": ["C5:3"]},
                                      "bass": {"gate": 1, "envelope": {"attack": 0, "release": 0}, "notes": ["A2:2"]}})");
    ASSERT_EQ(with_bass.size(), static_cast<std::size_t>(3 * kRate));
    // The bass sounds in its second pass too (2 s .. 3 s), at its own pitch.
    EXPECT_NEAR(pitch(with_bass, 0.1, 1.9), 110, 2);
    EXPECT_NEAR(pitch(with_bass, 2.1, 2.9), 110, 3);
}

}  // namespace
