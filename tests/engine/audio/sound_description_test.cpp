/*
 * Checks how sound description text becomes frequencies, voices and lengths, and how wrong text is
 * refused. The first tests call note_frequency and parse_sound_description directly and compare
 * the results with figures worked out by hand. The last test sends each broken text down two
 * paths: straight into the parser, which must throw a DescriptionError carrying the field, and
 * through ClipLibrary::define, which must turn the same failure into a log line and an empty clip.
 * The log outlives the libraries, so it is cleared before each define whose lines are counted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/clip_library.hpp"
#include "engine/audio/sound_description.hpp"
#include "engine/base/log.hpp"

namespace {

TEST(AudioNotes, NamesBecomeEqualTemperedFrequencies) {
    struct Case { const char* name; double hz; };
    // Each semitone multiplies the frequency by 2^(1/12), counted from A4 at 440 Hz: C4 lies nine
    // semitones below, so 440 * 2^(-9/12) = 261.6256. The octave number belongs to the letter
    // before the accidental is applied, which is why Cb5 comes out as the B of the octave below,
    // 493.8833, and not as a note near B5.
    const Case cases[] = {{"A4", 440.0},    {"A5", 880.0},    {"A3", 220.0},  {"C4", 261.6256},
                          {"C#4", 277.1826}, {"Db4", 277.1826}, {"B3", 246.9417}, {"c5", 523.2511},
                          {"Cb5", 493.8833}, {"C0", 16.3516},  {"B8", 7902.133}};
    for (const Case& c : cases) {
        const auto f = eng::note_frequency(c.name);
        ASSERT_TRUE(f.has_value()) << c.name;
        // The tolerance is relative, because one fixed in hertz would be far too loose for C0 or
        // too tight for B8 with the rounded table values.
        EXPECT_NEAR(*f, c.hz, c.hz * 1e-5) << c.name;
    }
    // A name needs a letter from A to G, at most a # or b, and one octave digit from 0 to 8 with
    // nothing after it. "rest" is refused here too: it is a word of the melody's note list, not a
    // pitch.
    for (const char* bad : {"", "C", "H4", "C9", "C-1", "Cx4", "C#", "A4.5", "rest"})
        EXPECT_FALSE(eng::note_frequency(bad).has_value()) << bad;
}

TEST(AudioDescription, DefaultsAndTheLengthFollowFromTheVoices) {
    const auto d = eng::parse_sound_description(R"({"voices": [
        {"wave": "sine", "freq": 300, "duration": 0.2},
        {"wave": "noise", "start": 0.1, "duration": 0.05, "repeat": 3, "every": 0.2}]})");
    ASSERT_EQ(d.voices.size(), 2u);
    EXPECT_EQ(d.kind, eng::SoundDescription::Kind::Effect);
    EXPECT_DOUBLE_EQ(d.voices[0].volume, 1.0);
    EXPECT_DOUBLE_EQ(d.voices[0].envelope.sustain, 1.0);
    EXPECT_DOUBLE_EQ(d.voices[1].freq, 0.0);          // noise changes every sample unless told
    // The second voice starts at 0.1, 0.3 and 0.5 s, and its last 0.05 s ends at 0.55 s, later
    // than the first voice's 0.2 s.
    EXPECT_DOUBLE_EQ(d.length(), 0.1 + 2 * 0.2 + 0.05);  // the last repeat ends the sound

    // A sound-wide duration fills in the voices that give none, and cuts the rest.
    const auto e = eng::parse_sound_description(R"({"duration": 0.3, "voices": [
        {"wave": "saw", "freq": 200, "start": 0.1}, {"wave": "sine", "freq": 300, "duration": 2}]})");
    // The filled-in duration is what is left after the voice's own start: 0.3 - 0.1 = 0.2 s. The
    // other voice asks for 2 s, yet the whole sound still ends at 0.3 s.
    EXPECT_DOUBLE_EQ(e.voices[0].duration, 0.2);
    EXPECT_DOUBLE_EQ(e.length(), 0.3);
}

TEST(AudioDescription, MusicLastsItsMelodysBeatsAtTheTempoPlusTheTail) {
    const auto d = eng::parse_sound_description(R"({"type": "music", "tempo": 90, "tail": 0.25,
        "melody": {"notes": ["C5", "E5:0.5", "rest:1.5", "G5:2"]},
        "bass": {"wave": "sine", "notes": ["C3:3"]}})");
    // A rest stays in the list as a note of frequency 0, so its beats still count. A note without
    // a length lasts one beat, which gives 1 + 0.5 + 1.5 + 2 = 5 beats.
    ASSERT_EQ(d.melody.notes.size(), 4u);
    EXPECT_DOUBLE_EQ(d.melody.notes[2].freq, 0.0);
    EXPECT_DOUBLE_EQ(d.melody.beats(), 5.0);
    // A beat at tempo 90 lasts 60/90 s, so five beats and the tail make about 3.58 s. The
    // three-beat bass has no say in the length.
    EXPECT_DOUBLE_EQ(d.length(), 5.0 * 60.0 / 90.0 + 0.25);
    ASSERT_TRUE(d.bass.has_value());
    EXPECT_EQ(d.melody.instrument.wave, eng::Wave::Sine);  // an instrument defaults to a sine
}

// Every way a description can be wrong names the field, and through the library it becomes one
// error line (naming the sound and the field) and a silent clip.
TEST(AudioDescription, BrokenDescriptionsNameTheFieldAndStaySilent) {
    // The field must match exactly, while says is only a fragment of the message. An empty field
    // marks an error in the document as a whole, such as text that is not JSON.
    struct Case { const char* text; const char* field; const char* says; };
    // Nested fields are written as a path with dots and indexes, as in voices[1].envelope.atack.
    // Some rows hold values that pass one by one and fail only together: a 50 s voice repeated
    // three times every 20 s starts last at 40 s and would end at 90 s, and two 64-beat notes at
    // tempo 60 add up to 128 s.
    const Case cases[] = {
        {R"({"voices": [)", "", "not valid JSON"},
        {R"([1, 2])", "", "expected an object"},
        {R"({"voices": []})", "voices", "non-empty array"},
        {R"({"volum": 1, "voices": [{"wave": "sine", "freq": 440, "duration": 1}]})", "volum", "unknown key"},
        {R"({"voices": [{"freq": 440, "duration": 1}]})", "voices[0].wave", "missing"},
        {R"({"voices": [{"wave": "sqare", "freq": 440, "duration": 1}]})", "voices[0].wave", "unknown waveform \"sqare\""},
        {R"({"voices": [{"wave": "sine", "duration": 1}]})", "voices[0].freq", "missing"},
        {R"({"voices": [{"wave": "sine", "freq": 5, "duration": 1}]})", "voices[0].freq", "from 20 to 20000"},
        {R"({"voices": [{"wave": "sine", "freq": "high", "duration": 1}]})", "voices[0].freq", "got \"high\""},
        {R"({"voices": [{"wave": "sine", "freq": 440}]})", "voices[0].duration", "missing"},
        {R"({"voices": [{"wave": "sine", "freq": 440, "duration": -1}]})", "voices[0].duration", "expected a number"},
        {R"({"duration": 100, "voices": [{"wave": "sine", "freq": 440}]})", "duration", "from 0.001 to 60"},
        {R"({"voices": [{"wave": "sine", "freq": 440, "duration": 1}, {"wave": "sine", "freq": 440, "duration": 1,
             "envelope": {"atack": 0.1}}]})", "voices[1].envelope.atack", "unknown key"},
        {R"({"voices": [{"wave": "sine", "freq": 440, "duration": 1, "envelope": {"sustain": 2}}]})",
         "voices[0].envelope.sustain", "from 0 to 1"},
        {R"({"voices": [{"wave": "sine", "freq": 440, "duration": 1, "vibrato": {"rate": 5}}]})",
         "voices[0].vibrato.depth", "missing"},
        {R"({"voices": [{"wave": "sine", "freq": 440, "duration": 1, "repeat": 3}]})", "voices[0].every", "needed"},
        {R"({"voices": [{"wave": "sine", "freq": 440, "duration": 1, "cutoffTo": 300}]})", "voices[0].cutoffTo",
         "needs \"cutoff\""},
        {R"({"voices": [{"wave": "noise", "duration": 1, "slideTo": 300}]})", "voices[0].slideTo", "noise slides only"},
        {R"({"voices": [{"wave": "sine", "freq": 440, "duration": 50, "repeat": 3, "every": 20}]})", "voices",
         "keep it under 60 s"},
        {R"({"type": "song"})", "type", "unknown type \"song\""},
        {R"({"type": "music", "melody": {"notes": ["C5"]}})", "tempo", "missing"},
        {R"({"type": "music", "tempo": 120})", "melody", "missing"},
        {R"({"type": "music", "tempo": 120, "melody": {"notes": []}})", "melody.notes", "non-empty array"},
        {R"({"type": "music", "tempo": 120, "melody": {"notes": ["C5", "H5"]}})", "melody.notes[1]", "\"H5\" is not a note"},
        {R"({"type": "music", "tempo": 120, "melody": {"notes": ["C5:0"]}})", "melody.notes[0]", "above 0"},
        {R"({"type": "music", "tempo": 120, "melody": {"notes": ["C5:x"]}})", "melody.notes[0]", "length \"x\""},
        {R"({"type": "music", "tempo": 120, "melody": {"notes": [60]}})", "melody.notes[0]", "expected a note"},
        {R"({"type": "music", "tempo": 120, "melody": {"wave": "noise", "notes": ["C5"]}})", "melody.wave", "pitched"},
        {R"({"type": "music", "tempo": 120, "melody": {"notes": ["C5"]}, "bass": {"notes": ["Q2"]}})", "bass.notes[0]",
         "not a note"},
        {R"({"type": "music", "tempo": 60, "melody": {"notes": ["C5:64", "C5:64"]}})", "melody.notes", "under 60 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)eng::parse_sound_description(c.text);
            // Reached only when the parser returns without throwing. It records a failure but does
            // not leave the test, so the library half below still runs for this row.
            ADD_FAILURE() << "accepted";
        } catch (const eng::DescriptionError& e) {
            EXPECT_EQ(e.field(), c.field);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }

        eng::log().clear();
        // define is given the text itself, so no sound file is needed. A new library for each row
        // keeps a clip made from an earlier text under the name "broken" from answering for this
        // one.
        eng::ClipLibrary library("unused");
        const auto clip = library.define("broken", c.text);
        EXPECT_TRUE(clip->empty());
        EXPECT_EQ(clip->length(), 0.0);
        ASSERT_EQ(eng::log().lines().size(), 1u);
        const std::string& line = eng::log().lines()[0];
        EXPECT_EQ(line.rfind("error: sound \"broken\"", 0), 0u) << line;
        // A row with a field needs its path followed by a colon and a space in the line. For an
        // empty field the search string is empty and find returns 0, so those rows rest on the
        // prefix check above.
        EXPECT_NE(line.find(std::string(c.field) + (*c.field ? ": " : "")), std::string::npos) << line;
    }
}

}  // namespace
