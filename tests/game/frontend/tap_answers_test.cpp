// Taps that have nothing to start still get an answer: a locked level card wobbles with its soft
// "locked" sound, and the lawn's sun, clouds and trees give a happy hop and a chirp, without
// taking a press the game needs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "engine/render/particles.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "frontend_kit.hpp"
#include "game/effects/tap_answers.hpp"
#include "game/effects/tap_sparkles.hpp"
#include "game/levels/lawn/ground_obj.hpp"

namespace {

using testing_support::press_at;
using testing_support::release_at;

class TapAnswersTest : public frontend_test::FrontendTest {
protected:
    void enter_level_select(int lock) {
        load_scene("1Mainmenu");
        step();
        run_for(1.0);
        engine().settings().set("Lock", lock);
        load_scene("5Selection");
        step();
    }
    void finish_intro() {
        run_for_past_ads(4.0);
        if (auto* sim = eng::desktop::simulated_ads()) sim->close_interstitial();
        step(10);
    }
    float turn(const std::string& path) { return obj(path).transform().local_euler().z; }
    bool sounding(const std::string& path) { return obj(path).get<eng::AudioSource>().is_playing(); }
    int sparkled() { return obj("TapSparkles").get<game::TapSparkles>().answers(); }
    // A press and a release in the next frame, then `frames` more.
    void quick_tap(eng::Vec3 at, int frames) {
        press_at(at);
        step();
        release_at(at);
        step(frames);
    }
};

TEST_F(TapAnswersTest, ALockedCardWobblesWithItsSoundAndComesBackToRest) {
    enter_level_select(0);
    finish_intro();
    press_at(obj("Levels/CleaningBtn").transform().position());
    step(3);
    EXPECT_GT(std::abs(turn("Levels/CleaningBtn")), 1.0f) << "it wobbles";
    EXPECT_TRUE(sounding("Levels/CleaningBtn")) << "with the soft locked sound";
    release_at(obj("Levels/CleaningBtn").transform().position());
    run_for(0.6);
    EXPECT_FLOAT_EQ(turn("Levels/CleaningBtn"), 0.0f) << "and comes back to rest";
    EXPECT_EQ(scene(), "5Selection") << "a locked card opens nothing";
}

TEST_F(TapAnswersTest, AnOpenCardOrOneCoveredByTheIntroDoesNotWobble) {
    enter_level_select(0);
    step(5);  // the intro panel covers the cards
    tap("Levels/CleaningBtn");
    EXPECT_FLOAT_EQ(turn("Levels/CleaningBtn"), 0.0f) << "the intro takes the tap";

    enter_level_select(1);
    finish_intro();
    const auto* card = obj("Levels/CleaningBtn").try_get<game::LockedCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->locked());
    tap("Levels/CleaningBtn");
    run_for(1.0);
    EXPECT_NE(scene(), "5Selection") << "an open card does its own job";
}

TEST_F(TapAnswersTest, TheSunHopsAndChirpsAndTheMowerStillTakesItsPress) {
    load_scene("Ground");
    run_for(3.0);  // the first mower has driven in
    tap("Scenery/Sun");
    EXPECT_GT(obj("Scenery/Sun").transform().local_scale().x, 1.02f) << "a happy hop";
    EXPECT_TRUE(sounding("Scenery/Sun")) << "and a chirp";
    run_for(0.6);
    EXPECT_FLOAT_EQ(obj("Scenery/Sun").transform().local_scale().x, 1.0f) << "back to its size";

    // Scenery lies behind everything the game uses: the mower under the tree line is pressed.
    const eng::Vec3 mower = obj("Mowers/CuttingMachine").transform().position();
    press_at(mower);
    step(2);
    EXPECT_EQ(engine().input().pressed_object(), obj("Mowers/CuttingMachine").id());
    release_at(mower);
    step();
}

// The bare ground gets sparkles and a soft note at the finger; a finger drumming on it gets its
// sparkles every time, but a note only every 0.15 s.
TEST_F(TapAnswersTest, ATapOnNothingSparklesAndDrummingFingersMakeNoDin) {
    load_scene("Ground");
    run_for(3.0);
    const eng::Vec3 path{0, -4.4f, 0};  // the sand path below the lawn
    const auto voices = eng::audio().voices_started();
    quick_tap(path, 2);
    EXPECT_EQ(sparkled(), 1);
    EXPECT_TRUE(obj("TapSparkles/Burst").get<eng::ParticleSystem>().is_playing()) << "at the finger";
    EXPECT_NEAR(obj("TapSparkles/Burst").transform().position().x, path.x, 1e-3f);
    EXPECT_EQ(eng::audio().voices_started(), voices + 1) << "a soft note";
    run_for(0.5);

    const auto before = eng::audio().voices_started();
    for (int k = 0; k < 12; ++k) quick_tap(path, 1);  // a tap every 2 frames, 0.4 s in all
    step();
    EXPECT_EQ(sparkled(), 13) << "every tap sparkles";
    const auto notes = eng::audio().voices_started() - before;
    EXPECT_GE(notes, 2u);
    EXPECT_LE(notes, 3u) << "one note per 0.15 s at most";
}

// Only a tap that reaches nothing the game uses sparkles: a drag, a button and a locked card
// answer by themselves, once.
TEST_F(TapAnswersTest, WhatAnswersATapItselfGetsNoSparklesOnTop) {
    load_scene("Ground");
    run_for(3.0);
    for (const char* path : {"Mowers/CuttingMachine", "Scenery/Sun", "HomeBtn"}) {
        SCOPED_TRACE(path);
        const int before = sparkled();
        press_at(obj(path).transform().position());
        step(3);
        release_at(obj(path).transform().position());
        step(3);
        EXPECT_EQ(sparkled(), before);
        if (scene() != "Ground") break;  // Home went home; it was the last
    }

    enter_level_select(0);
    finish_intro();
    const int before = sparkled();
    quick_tap(obj("Levels/CleaningBtn").transform().position(), 3);
    EXPECT_GT(std::abs(turn("Levels/CleaningBtn")), 0.5f) << "the locked card wobbles";
    EXPECT_EQ(sparkled(), before) << "and that is its answer";
}

}  // namespace
