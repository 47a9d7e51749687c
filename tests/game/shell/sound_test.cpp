/*
 * Checks the sound helpers and the SoundController built on the same idea, using real clip lengths
 * and simulated time. Whether a second play restarts a sound cannot be seen at the moment of the
 * call, so the tests look just after the first start would have ended. The scene holds one single
 * sound, Tune, and a group of four for the random pick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip.hpp"
#include "engine/base/log.hpp"
#include "engine/base/random.hpp"
#include "engine/core/engine.hpp"
#include "game/shell/sound.hpp"
#include "game/shell/sound_controller.hpp"
#include "support/engine_fixture.hpp"

namespace {

namespace sound = game::sound;

class SoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        load_json(R"({"objects": [
          {"name": "Tune", "components": [{"type": "AudioSource", "clip": "task_done_1"}]},
          {"name": "TaskSounds", "children": [
            {"name": "T0", "components": [{"type": "AudioSource", "clip": "task_done_1"}]},
            {"name": "T1", "components": [{"type": "AudioSource", "clip": "task_done_2"}]},
            {"name": "T2", "components": [{"type": "AudioSource", "clip": "task_done_3"}]},
            {"name": "T3", "components": [{"type": "AudioSource", "clip": "task_done_4"}]}]}
        ]})");
        step();
    }
    double tune_length() { return engine().audio().clip(eng::ClipRef{"task_done_1"})->length(); }
    bool tune_playing() { return obj("Tune").get<eng::AudioSource>().is_playing(); }
};

TEST_F(SoundTest, PlayRestartsWhilePlayUnlessPlayingLeavesItRunning) {
    struct Case {
        const char* how;
        void (*again)(std::string_view);
        bool restarted;
    };
    for (const Case& c : {Case{"play", sound::play, true}, Case{"play unless playing", sound::play_unless_playing, false}}) {
        // Each row gets a new engine and scene, so no sound from the row before is still running.
        TearDown();
        SetUp();
        const double length = tune_length();
        // The check below comes 0.05 s after the first start would have ended, and a restart lasts
        // half a length beyond that end. The clip must therefore be longer than 0.1 s for the two
        // cases to differ. With a 0.4 s clip the second call comes at 0.2 s, the first check at
        // 0.45 s, a restart ends at 0.6 s and the last check is at 0.65 s.
        ASSERT_GT(length, 0.3);
        sound::play("Tune");
        run_for(length / 2);
        c.again("Tune");
        run_for(length / 2 + 0.05);  // past the end of the first start
        EXPECT_EQ(tune_playing(), c.restarted) << c.how;
        run_for(length / 2);  // past the end of a restart
        EXPECT_FALSE(tune_playing()) << c.how;
    }
}

TEST_F(SoundTest, PlayUnlessPlayingStartsAQuietSound) {
    sound::play_unless_playing("Tune");
    EXPECT_TRUE(tune_playing());
}

TEST_F(SoundTest, StopSilencesAPlayingSoundAndLeavesAQuietOneAlone) {
    sound::stop("Tune");
    step();
    EXPECT_FALSE(tune_playing());
    EXPECT_FALSE(eng::log().contains("error:")) << "stopping a quiet sound is no fault";
    sound::play("Tune");
    step();
    sound::stop("Tune");
    // No frame passes between the stop and this check, so the stop must take effect at once.
    EXPECT_FALSE(tune_playing());
    EXPECT_FALSE(sound::is_playing("Tune"));
}

TEST_F(SoundTest, RandomChildOfAGroupFollowsTheSeededRandom) {
    engine().random().seed(7);
    // A second generator with the same seed predicts the picks. The lists agree only if
    // play_random_child draws once per call, over the same range, and nothing else draws from the
    // engine's generator. No frame is stepped inside the loop, so no component gets a chance to.
    eng::Random mirror(7);
    std::vector<int> seen, want;
    for (int round = 0; round < 12; ++round) {
        // The sound picked in the round before would still be running and would make the count 2.
        for (eng::GameObject* c : obj("TaskSounds").children()) c->get<eng::AudioSource>().stop();
        sound::play_random_child("TaskSounds", 4);
        want.push_back(mirror.range(0, 4));
        int playing = -1, count = 0;
        for (std::size_t i = 0; i < 4; ++i)
            if (obj("TaskSounds").child(i).get<eng::AudioSource>().is_playing()) {
                playing = static_cast<int>(i);
                ++count;
            }
        EXPECT_EQ(count, 1);
        seen.push_back(playing);
    }
    EXPECT_EQ(seen, want);
}

TEST_F(SoundTest, AMissingSoundObjectEndsTheStep) {
    EXPECT_THROW(sound::play("NoSuchSound"), eng::MissingError);
    EXPECT_THROW(sound::play_unless_playing("NoSuchSound"), eng::MissingError);
    EXPECT_THROW(sound::stop("NoSuchSound"), eng::MissingError);
    EXPECT_THROW(sound::play_random_child("NoSuchGroup", 4), eng::MissingError);
}

TEST_F(SoundTest, SoundControllerIsMadeOnceWithoutAnObjectAndUsesTheIdiom) {
    game::SoundController& a = game::SoundController::Inst();
    EXPECT_EQ(&a, &game::SoundController::Inst());
    a.SoundPlaying("Tune");
    EXPECT_TRUE(tune_playing());
    run_for(0.2);
    a.SoundPlaying("Tune");  // not restarted: it ends one length after the first start
    // This is 0.05 s past the end of the first start. A restart at 0.2 s would go on sounding for
    // another 0.15 s, so silence here shows there was none.
    run_for(tune_length() - 0.2 + 0.05);
    EXPECT_FALSE(tune_playing());
    a.SoundPlaying("Tune");
    a.SoundStop("Tune");
    EXPECT_FALSE(tune_playing());
}

}  // namespace
