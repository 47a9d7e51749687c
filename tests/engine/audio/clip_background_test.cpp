#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/audio/sound_description.hpp"
#include "engine/audio/synth.hpp"
#include "engine/base/files.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "audio_fixture.hpp"


namespace {

const std::string kSounds = std::string(PLAYGROUND_ASSETS_DIR) + "/sounds";

// Sounds made ahead on a worker are the very samples made on the spot, and their length is
// exact before the samples exist (a voice's end is decided by it).
TEST(ClipsInTheBackground, APrefetchedClipIsTheSameClipAndItsLengthIsKnownAtOnce) {
    for (const char* name : {"bg_music", "touch", "mower", "task_done_1", "truck"}) {
        eng::ClipLibrary library(kSounds);
        library.prefetch(name);
        const double length = library.length(name);
        const auto clip = library.get(name);
        EXPECT_FALSE(library.pending(name)) << name;
        EXPECT_DOUBLE_EQ(length, clip->length()) << name;
        const auto text = eng::read_file(library.path_of(name));
        ASSERT_TRUE(text) << name;
        EXPECT_EQ(clip->samples, eng::synthesize(eng::parse_sound_description(*text), eng::Clip::kSampleRate)) << name;
        library.prefetch(name);  // made already: nothing starts again
        EXPECT_FALSE(library.pending(name)) << name;
        EXPECT_EQ(library.get(name), clip) << name;
    }
}

TEST(ClipsInTheBackground, ABrokenDescriptionIsReportedOnceWhenAskedAheadAndStaysSilent) {
    const auto dir = std::filesystem::temp_directory_path() / "clip_background_test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "bad.json") << R"({"voices": [{"wave": "kazoo", "freq": 440, "duration": 1}]})";
    eng::log().clear();
    eng::ClipLibrary library(dir.string());
    library.prefetch("bad");
    library.prefetch("missing");
    EXPECT_FALSE(library.pending("bad"));
    EXPECT_DOUBLE_EQ(library.length("bad"), 0.0);
    EXPECT_TRUE(library.get("bad")->empty());
    EXPECT_TRUE(library.get("missing")->empty());
    ASSERT_EQ(eng::log().lines().size(), 2u);
    EXPECT_NE(eng::log().lines()[0].find("bad.json"), std::string::npos) << eng::log().lines()[0];
    EXPECT_NE(eng::log().lines()[0].find("wave"), std::string::npos) << eng::log().lines()[0];
    EXPECT_NE(eng::log().lines()[1].find("missing.json"), std::string::npos) << eng::log().lines()[1];
    std::filesystem::remove_all(dir);
}

class BackgroundVoiceTest : public audio_test::AudioLevelTest {};

// A source whose clip is still being made plays from the moment it is asked to, ends on the
// clock like any other, and is heard on the device as soon as its samples are there.
TEST_F(BackgroundVoiceTest, AVoiceWaitingForItsClipCountsFromItsPlayAndIsHeardWhenMade) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio().open_device()) << eng::log().lines().back();
    eng::GameObject& o = world().create("Tune");
    eng::AudioSource& s = o.add<eng::AudioSource>();
    s.set_clip({"task_done_1"});  // asked for ahead, as a scene's sources are at load
    s.play();
    EXPECT_TRUE(s.is_playing());
    const double length = audio().clips().length("task_done_1");
    (void)audio().clips().get("task_done_1");  // the worker is done
    step();
    EXPECT_EQ(audio().device_channels_sounding(), 1);
    run_for(length - 2.5 * testing_support::kFrame);
    EXPECT_TRUE(s.is_playing());
    run_for(3 * testing_support::kFrame);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(audio().device_channels_sounding(), 0);
    audio().close_device();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
