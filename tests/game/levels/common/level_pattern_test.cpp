/*
 * Tests the parts that level controllers share: the screen and camera settings held each frame,
 * the finale with its Next button, and the reward that brings in the next task object. Each test
 * builds one scene with sounds, particles and a probe controller, then triggers the work by
 * setting a static flag or sending Adding. Sounds and bursts are checked by how many are playing,
 * not which, so any of them may be picked. Timed parts are checked just before and just after the
 * moment they should change.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/camera.hpp"
#include "engine/render/particles.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/level_drag.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "level_kit.hpp"
#include "support/engine_fixture.hpp"

namespace {

using level_test::AddingProbeObj;
using level_test::FinaleProbeObj;

// What every level scene holds for the reward and the finale, and a controller.
std::string scene(const std::string& controller, const std::string& extra = "") {
    // The button's parent is at (1, 1), so local and world positions differ and the finale must
    // move it in local space. Particle systems do not play on awake, so a playing one was started
    // by the code under test. A non-empty extra has to begin with its own comma.
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5, "aspect": 2}]},
      {"name": "ParSound", "components": [{"type": "AudioSource", "clip": "reward_burst"}]},
      {"name": "TouchSound", "components": [{"type": "AudioSource", "clip": "touch"}]},
      {"name": "TaskSounds", "children": [
        {"name": "T0", "components": [{"type": "AudioSource", "clip": "task_done_1"}]},
        {"name": "T1", "components": [{"type": "AudioSource", "clip": "task_done_2"}]},
        {"name": "T2", "components": [{"type": "AudioSource", "clip": "task_done_3"}]},
        {"name": "T3", "components": [{"type": "AudioSource", "clip": "task_done_4"}]}]},
      {"name": "FinalParticles", "children": [
        {"name": "F0", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 5}]},
        {"name": "F1", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 5}]},
        {"name": "F2", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 5}]}]},
      {"name": "Holder", "position": [1, 1, 0], "children": [
        {"name": "NextBtn", "position": [9, -2.23, 0.5]}]},
      {"name": "Controller", "components": [)" +
           controller + "]}" + extra + "]}";
}

class LevelPatternTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        level_test::register_components();
        // The flag is static and outlives the scene, so one left set would start a finale in the
        // next test.
        FinaleProbeObj::next = false;
    }
    // Adds up all four sounds, so a result of 1 also rules out two playing together.
    int task_sounds_playing() {
        int n = 0;
        for (int i = 0; i < 4; ++i)
            n += obj("TaskSounds/T" + std::to_string(i)).get<eng::AudioSource>().is_playing() ? 1 : 0;
        return n;
    }
    int bursts_playing() {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += obj("FinalParticles/F" + std::to_string(i)).get<eng::ParticleSystem>().is_playing() ? 1 : 0;
        return n;
    }
    bool par_sound() { return obj("ParSound").get<eng::AudioSource>().is_playing(); }
};

TEST_F(LevelPatternTest, EveryFrameHoldsLandscapeLeftAndAspectOneAndAHalf) {
    load_json(scene(R"({"type": "FinaleProbeObj"})"));
    // A wrong orientation is set before the step to show that the update corrects it, rather than
    // the scene having loaded that way.
    eng::screen().orientation = eng::Orientation::Portrait;
    step();
    EXPECT_EQ(eng::screen().orientation, eng::Orientation::LandscapeLeft);
    EXPECT_FLOAT_EQ(eng::Camera::main()->aspect, 1.5f);
    // Changed a second time to show that the aspect is applied again each frame and not just at
    // the start.
    eng::Camera::main()->aspect = 2;
    step();
    EXPECT_FLOAT_EQ(eng::Camera::main()->aspect, 1.5f);
}

// Which button settings to use, the wait in seconds before the button moves, and the local point
// where it comes to rest.
struct FinaleCase {
    bool decor;
    float delay;
    eng::Vec2 point;
};
void PrintTo(const FinaleCase& c, std::ostream* os) { *os << (c.decor ? "decoration" : "other levels"); }

class FinaleTest : public LevelPatternTest, public ::testing::WithParamInterface<FinaleCase> {};

TEST_P(FinaleTest, RunsOncePerSettingAndTheNextButtonSpringsInAfterTheDelay) {
    const FinaleCase c = GetParam();
    load_json(scene(std::string(R"({"type": "FinaleProbeObj", "decor": )") + (c.decor ? "true" : "false") + "}"));
    step(3);
    auto& controller = obj("Controller").get<FinaleProbeObj>();
    eng::GameObject& button = obj("Holder/NextBtn");
    // Three frames with the flag clear must not run a finale.
    ASSERT_EQ(controller.finales, 0);

    FinaleProbeObj::next = true;
    step();
    EXPECT_FALSE(FinaleProbeObj::next) << "the flag is consumed";
    EXPECT_EQ(controller.finales, 1);
    EXPECT_EQ(task_sounds_playing(), 1);
    EXPECT_EQ(bursts_playing(), 1);
    EXPECT_TRUE(par_sound());

    // Stops 0.05 s short of the delay, at 1.95 s or 0.75 s, where the button must not have moved
    // at all; the next 0.1 s crosses it.
    run_for(c.delay - 0.05);
    EXPECT_EQ(button.transform().local_position(), (eng::Vec3{9, -2.23f, 0.5f})) << "still waiting out the delay";
    run_for(0.1);
    EXPECT_LT(button.transform().local_position().x, 9.0f) << "moving once the delay is over";

    // Long enough for the spring to settle, so the end point can be compared closely and no tween
    // may still be running.
    run_for(3.0);
    const eng::Vec3 end = button.transform().local_position();
    EXPECT_NEAR(end.x, c.point.x, 1e-3f);
    EXPECT_NEAR(end.y, c.point.y, 1e-3f);
    // The depth is not part of the target point, so it must survive the move.
    EXPECT_FLOAT_EQ(end.z, 0.5f) << "the other axes keep their values";
    EXPECT_EQ(controller.finales, 1);
    EXPECT_FALSE(eng::tween::is_running(button));

    // The first finale must leave nothing behind that blocks another.
    FinaleProbeObj::next = true;  // a second setting runs a second finale
    step();
    EXPECT_EQ(controller.finales, 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, FinaleTest,
                         ::testing::Values(FinaleCase{false, 2.0f, {3.44f, -2.23f}},
                                           FinaleCase{true, 0.8f, {4.24f, -0.29f}}));

// Two task objects, hidden, below their places.
std::string adding_scene(bool sound_after, bool slide) {
    // Paths such as Tasks/A resolve to inactive objects too, which the controller needs since it
    // holds them before they are shown.
    const std::string controller = std::string(R"({"type": "AddingProbeObj", "Drag": ["Tasks/A", "Tasks/B"], )") +
                                   R"("soundAfter": )" + (sound_after ? "true" : "false") + R"(, "slide": )" +
                                   (slide ? "true" : "false") + "}";
    return scene(controller, R"(, {"name": "Tasks", "children": [
        {"name": "A", "active": false, "position": [-2, -3, 0], "components": [
          {"type": "Sprite", "sprite": "common/square"}, {"type": "BoxCollider"}]},
        {"name": "B", "active": false, "position": [2, -3, 0], "components": [
          {"type": "Sprite", "sprite": "common/square"}, {"type": "BoxCollider"}]}]})");
}

// The two reward orders differ in the first Adding: one plays a task sound and the other plays
// none.
struct AddingCase {
    bool sound_after;
    int first_task_sounds;  // "TaskSounds" playing after the first Adding
};
void PrintTo(const AddingCase& c, std::ostream* os) { *os << (c.sound_after ? "lawn order" : "whole reward first"); }

class AddingTest : public LevelPatternTest, public ::testing::WithParamInterface<AddingCase> {};

TEST_P(AddingTest, RewardsCountsAndBringsInTheNextTaskObject) {
    load_json(adding_scene(GetParam().sound_after, /*slide=*/false));
    step();
    auto& controller = obj("Controller").get<AddingProbeObj>();
    // The count starts one before the first index, so the first Adding raises it to 0 and picks
    // Tasks/A.
    EXPECT_EQ(controller.c, -1);

    obj("Controller").send("Adding");
    EXPECT_EQ(controller.c, 0);
    EXPECT_TRUE(obj("Tasks/A").active_self());
    // One Adding brings in one object; the second stays hidden until its turn.
    EXPECT_FALSE(obj("Tasks/B").active_self());
    EXPECT_EQ(bursts_playing(), 1);
    EXPECT_TRUE(par_sound());
    EXPECT_EQ(task_sounds_playing(), GetParam().first_task_sounds);
    step();
    EXPECT_NE(obj("Tasks/A").try_get<level_test::TestDrag>(), nullptr);
    EXPECT_NE(obj("Tasks/A").try_get<game::selectEffect>(), nullptr);

    // Without this wait the first reward's sound could still be playing and be counted with the
    // second.
    run_for(2.0);  // the sounds die away
    obj("Controller").send("Adding");
    EXPECT_EQ(controller.c, 1);
    EXPECT_TRUE(obj("Tasks/B").active_self());
    EXPECT_EQ(task_sounds_playing(), 1) << "every later Adding plays a task sound";
}

TEST_P(AddingTest, PastTheEndOfDragItRaisesTheCountAndDoesNothingElse) {
    load_json(adding_scene(GetParam().sound_after, /*slide=*/false));
    step();
    auto& controller = obj("Controller").get<AddingProbeObj>();
    // Drag holds two objects, so raising 1 to 2 lands just past the last index and there is
    // nothing to activate.
    controller.c = 1;  // the last object is in play
    obj("Controller").send("Adding");
    EXPECT_EQ(controller.c, 2);
    EXPECT_EQ(bursts_playing(), 1) << "the reward before the activation still plays";
    // In the lawn's order the task sound follows the activation, so with no object to activate it
    // is not played; the other order has already played it.
    EXPECT_EQ(task_sounds_playing(), GetParam().sound_after ? 0 : 1);
    EXPECT_FALSE(obj("Tasks/A").active_self());
    EXPECT_FALSE(obj("Tasks/B").active_self());
}

// The same two tests run for both orders, so each rule is checked with the task sound before and
// after the activation.
INSTANTIATE_TEST_SUITE_P(Orders, AddingTest,
                         ::testing::Values(AddingCase{false, 1}, AddingCase{true, 0}));

TEST_F(LevelPatternTest, ASlideInMakesTheObjectDraggableOnArrival) {
    load_json(adding_scene(false, /*slide=*/true));
    step();
    obj("Controller").send("Adding");
    eng::GameObject& a = obj("Tasks/A");
    // At 0.5 s the object is still on its way and must not be draggable; the 0.2 s that follow
    // take it past its arrival.
    run_for(0.5);  // 3 units at speed 5 take 0.6 s
    EXPECT_EQ(a.try_get<level_test::TestDrag>(), nullptr);
    EXPECT_GT(a.transform().local_position().y, -3.0f);
    run_for(0.2);
    EXPECT_FLOAT_EQ(a.transform().local_position().y, 0.0f);
    // The slide names only y as its target, so x keeps the value from the scene.
    EXPECT_FLOAT_EQ(a.transform().local_position().x, -2.0f);
    step();  // the drag component starts and records where the slide ended
    ASSERT_NE(a.try_get<level_test::TestDrag>(), nullptr);
    // The drag component is added on arrival, so it records y 0 as the place to return to; added
    // earlier it would record a point on the way up.
    EXPECT_EQ(a.get<level_test::TestDrag>().Pos, (eng::Vec3{-2, 0, 0}));
}

}  // namespace
