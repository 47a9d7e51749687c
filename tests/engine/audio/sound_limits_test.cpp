/*
 * Gives the clip library and the description parser input beyond what numbers, nesting and note
 * lengths can bear. The parser has to throw DescriptionError, while the library turns the same
 * failure into an empty clip and a log line naming the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/audio/clip_library.hpp"
#include "engine/audio/sound_description.hpp"
#include "engine/base/log.hpp"
#include "audio_fixture.hpp"


namespace {

class SoundLimitsTest : public audio_test::AudioLevelTest {};

TEST_F(SoundLimitsTest, NumbersOutOfRangeAndDeepNestingAreReportedWithTheFile) {
    // 1e309 and -1e400 lie outside a double's range, about 1.8e308; 100000 nested arrays could
    // exhaust the stack of a parser that recurses without a limit.
    const std::string texts[] = {
        R"({"duration": 1e309, "voices": [{"wave": "sine", "freq": 440}]})",
        R"({"voices": [{"wave": "sine", "freq": -1e400, "duration": 1}]})",
        R"({"voices": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    eng::ClipLibrary clips(temp_dir());
    int n = 0;
    for (const std::string& text : texts) {
        const std::string name = "broken" + std::to_string(n++);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // get reads it.
        std::ofstream(clips.path_of(name)) << text;
        eng::log().clear();
        std::shared_ptr<const eng::Clip> clip;
        EXPECT_NO_THROW(clip = clips.get(name)) << text.substr(0, 60);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->samples.empty());
        EXPECT_TRUE(eng::log().contains(clips.path_of(name))) << "the file is named";
        EXPECT_THROW((void)eng::parse_sound_description(text), eng::DescriptionError);
    }
}

TEST_F(SoundLimitsTest, NotesTooShortToHearAreRefused) {
    // A bass of vanishing notes under a minute of melody would loop for ever.
    const char* text = R"({"type": "music", "tempo": 60, "melody": {"notes": ["C4:32", "C4:28"]},
                           "bass": {"notes": ["C2:1e-300"]}})";
    // The melody adds up to 32 + 28 = 60, which notes of 1e-300 would need some 6e301 repeats to
    // cover.
    EXPECT_THROW((void)eng::parse_sound_description(text), eng::DescriptionError);
}

}  // namespace
