#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "audio_fixture.hpp"

using testing_support::kFrame;

namespace {

class AudioSourceTest : public audio_test::AudioLevelTest {
protected:
    void SetUp() override {
        AudioLevelTest::SetUp();
        define("half", 0.5);
        define("quarter", 0.25);
        define("second", 1.0);
    }

    // A clip of exactly `seconds`, under `name`.
    void define(const std::string& name, double seconds) {
        audio().clips().define(
            name, R"({"voices": [{"wave": "sine", "freq": 440, "duration": )" + std::to_string(seconds) + "}]}");
    }

    eng::AudioSource& source(const std::string& name, const std::string& clip) {
        eng::AudioSource& s = world().create(name).add<eng::AudioSource>();
        s.clip = {clip};
        return s;
    }

    // Frames until the source stops playing, counted from now (capped).
    int frames_until_silent(const eng::AudioSource& s, int cap = 1000) {
        int n = 0;
        while (s.is_playing() && n < cap) {
            step();
            ++n;
        }
        return n;
    }
};

// A clip ends on the first frame whose time reaches its length, never a frame early or late.
TEST_F(AudioSourceTest, PlayingEndsOnTheFrameThatReachesTheClipsLength) {
    const double lengths[] = {0.5, 0.51, 0.25, 7 * kFrame, 1.0, 0.03};
    for (double length : lengths) {
        SCOPED_TRACE(length);
        define("exact", length);
        eng::AudioSource& s = source("Exact", "exact");
        step(3);  // starting mid-run, not at time zero
        s.play();
        EXPECT_TRUE(s.is_playing());
        const int expected = static_cast<int>(std::ceil(length / kFrame - 1e-6));
        step(expected - 1);
        EXPECT_TRUE(s.is_playing());
        EXPECT_EQ(audio().playing(), std::vector<std::string>{"Exact"});
        step();
        EXPECT_FALSE(s.is_playing());
        EXPECT_TRUE(audio().playing().empty());
        eng::destroy(s.game_object());
        step();
    }
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    eng::AudioSource& s = source("Sfx", "half");
    s.play();
    run_for(0.3);
    s.play();
    EXPECT_EQ(frames_until_silent(s), 30);  // a whole clip from the second play
}

TEST_F(AudioSourceTest, PlayUnlessPlayingLeavesItRunning) {
    eng::AudioSource& s = source("Spray", "half");
    for (int frame = 0; frame < 18; ++frame) {  // what a held tool does every frame
        if (!s.is_playing()) s.play();
        step();
    }
    EXPECT_EQ(frames_until_silent(s), 12);  // still the first play: 30 frames in all
}

TEST_F(AudioSourceTest, StopSilencesAndStoppingASilentSourceDoesNothing) {
    eng::AudioSource& a = source("A", "second");
    eng::AudioSource& b = source("B", "second");
    a.play();
    b.play();
    step(10);
    a.stop();
    EXPECT_FALSE(a.is_playing());
    EXPECT_TRUE(b.is_playing());

    eng::AudioSource& idle = source("Idle", "second");
    idle.stop();
    a.stop();
    EXPECT_FALSE(idle.is_playing());
    EXPECT_FALSE(a.is_playing());
    EXPECT_EQ(audio().playing(), std::vector<std::string>{"B"});
    EXPECT_EQ(frames_until_silent(b), 50);  // the others' stops did not touch it
    EXPECT_TRUE(eng::log().lines().empty());

    a.play();  // a stopped source plays again normally
    EXPECT_EQ(frames_until_silent(a), 60);
}

TEST_F(AudioSourceTest, ALoopKeepsPlayingPastItsLengthUntilStoppedOrSwitchedOff) {
    eng::AudioSource& s = source("Mower", "half");
    s.loop = true;
    s.play();
    run_for(2.0);
    EXPECT_TRUE(s.is_playing());

    run_for(0.2);  // 2.2 s: the fifth pass is 0.2 s in
    s.loop = false;
    step();  // the source hands the change over in its update
    EXPECT_EQ(frames_until_silent(s), 17);  // that pass plays out to 2.5 s and no further

    s.loop = true;
    step();
    s.play();
    run_for(1.3);
    s.stop();
    EXPECT_FALSE(s.is_playing());
}

// A one-shot counts as playing while it sounds, lies on top of the main clip, and neither cuts
// the other; stop ends both.
TEST_F(AudioSourceTest, OneShotsPlayOnTopAndCountAsPlaying) {
    eng::AudioSource& s = source("Button", "half");
    s.play_one_shot({"quarter"});
    EXPECT_TRUE(s.is_playing());
    EXPECT_EQ(frames_until_silent(s), 15);

    s.play();
    step(6);
    s.play_one_shot({"second"}, 0.5f);
    step(6);
    s.play();  // restarting the main clip leaves the one-shot sounding
    EXPECT_EQ(frames_until_silent(s), 60 - 6);

    s.play();
    s.play_one_shot({"second"});
    s.play_one_shot({"quarter"});
    step();
    s.stop();
    EXPECT_FALSE(s.is_playing());
    step();
    EXPECT_TRUE(audio().playing().empty());
}

TEST_F(AudioSourceTest, SetClipStopsTheOldClipAndABrokenClipStaysSilent) {
    eng::AudioSource& s = source("Sfx", "second");
    s.play();
    s.set_clip({"quarter"});
    EXPECT_FALSE(s.is_playing());
    s.play();
    EXPECT_EQ(frames_until_silent(s), 15);

    eng::log().clear();
    s.set_clip({"no_such_sound"});
    s.play();
    EXPECT_FALSE(s.is_playing());
    s.play();
    ASSERT_EQ(eng::log().lines().size(), 1u);  // reported when loaded, not on every play
    EXPECT_NE(eng::log().lines()[0].find("no_such_sound.json"), std::string::npos);
}

// The sound clock is real time (a device plays in real time), stopped while the app is away.
TEST_F(AudioSourceTest, TheClockRunsOnRealTimeAndHoldsWhileThePauseLasts) {
    eng::AudioSource& s = source("Music", "half");
    s.play();
    engine().frame(0.3);  // a long stall: game time moves only 0.1 s of it
    EXPECT_NEAR(engine().time().delta, 0.1, 1e-12);
    EXPECT_TRUE(s.is_playing());
    engine().frame(0.2);
    EXPECT_FALSE(s.is_playing());

    s.play();
    step(15);
    engine().set_paused(true);
    step(600);  // ten seconds in the background
    EXPECT_TRUE(s.is_playing());
    EXPECT_TRUE(audio().paused());
    engine().set_paused(false);
    EXPECT_EQ(frames_until_silent(s), 15);  // the rest of the clip, as if no time had gone by
}

TEST_F(AudioSourceTest, DestroyedAndUnloadedSourcesLeaveTheListButKeptOnesPlayOn) {
    eng::AudioSource& music = source("BgSound", "second");
    music.loop = true;
    eng::AudioSource& sfx = source("SandSound", "second");
    eng::AudioSource& other = source("AirSound", "second");
    music.play();
    sfx.play();
    other.play();
    world().keep_across_loads(music.game_object());

    eng::destroy(other.game_object());
    EXPECT_EQ(audio().playing().size(), 3u);  // destruction waits for the end of the frame
    step();
    EXPECT_EQ(audio().playing(), (std::vector<std::string>{"BgSound", "SandSound"}));

    engine().unload_scene();
    EXPECT_EQ(audio().playing(), std::vector<std::string>{"BgSound"});
    run_for(3.0);
    EXPECT_EQ(audio().playing(), std::vector<std::string>{"BgSound"});
}

TEST_F(AudioSourceTest, SwitchedOffMusicOrSoundsPlayOnTheirClocksUnheardUntilSwitchedOnAgain) {
    eng::AudioSource& music = source("Music", "second");
    music.loop = true;
    music.music = true;
    eng::AudioSource& effect = source("Pop", "second");
    music.play();
    effect.play();
    step();
    EXPECT_EQ(audio().heard(), (std::vector<std::string>{"Music", "Pop"}));

    struct Case {
        int music_off, sounds_off;
        std::vector<std::string> heard;
    };
    for (const Case& c : {Case{1, 0, {"Pop"}}, Case{0, 1, {"Music"}}, Case{1, 1, {}}, Case{0, 0, {"Music", "Pop"}}}) {
        engine().settings().set(eng::AudioSystem::kMusicOffSetting, c.music_off);
        engine().settings().set(eng::AudioSystem::kSoundsOffSetting, c.sounds_off);
        step();
        EXPECT_EQ(audio().heard(), c.heard) << c.music_off << c.sounds_off;
        EXPECT_EQ(audio().playing(), (std::vector<std::string>{"Music", "Pop"})) << "the game goes on the same";
        EXPECT_EQ(audio().muted(eng::SoundGroup::Music), c.music_off != 0);
    }
    // A sound started while switched off is not heard either.
    engine().settings().set(eng::AudioSystem::kSoundsOffSetting, 1);
    step();
    source("Late", "half").play();
    EXPECT_EQ(audio().heard(), (std::vector<std::string>{"Music"}));
}

}  // namespace
