/*
 * Turns a wheel with a simulated finger and checks that it follows counter-clockwise movement and
 * waits when the finger falls behind. Each test builds the scene, presses at an angle on the wheel
 * and moves the finger to further angles, one frame per move. The wheel's angle is compared the
 * short way round, and a static counter tells how many frames turned it. The press must not make
 * the wheel jump, and the release has effects of its own, covered last.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "game/levels/common/drag_rotation.hpp"
#include "level_kit.hpp"
#include "support/pointer.hpp"
#include "support/engine_fixture.hpp"

namespace {

using game::DragRotation;
using testing_support::move_to;
using testing_support::press_at;
using testing_support::release_at;

// Has to match the wheel's position written in the scene text, since finger points are computed
// from it.
constexpr eng::Vec3 kCentre{1, -1, 0};

// The wheel at (1, -1), turned to `start_angle` degrees.
std::string scene(float start_angle) {
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "WallSound", "components": [{"type": "AudioSource", "clip": "wall", "loop": true}]},
      {"name": "Wheel", "position": [1, -1, 0], "rotation": [0, 0, )" +
           std::to_string(start_angle) + R"(], "components": [
        {"type": "Sprite", "sprite": "common/circle"},
        {"type": "BoxCollider", "size": [2, 2, 0.2]}, {"type": "DragRotation"}]}
    ]})";
}

// A point 0.8 from the wheel's centre at `degrees`, counter-clockwise from +x.
eng::Vec3 at_angle(float degrees) {
    // The radius of 0.8 is less than half the collider's side of 2, so the point lies on the wheel
    // however far the box has turned.
    const float r = eng::deg_to_rad(degrees);
    return kCentre + eng::Vec3{0.8f * std::cos(r), 0.8f * std::sin(r), 0};
}

// The wheel's angle as 0..360.
float angle_now(const eng::GameObject& wheel) {
    // std::fmod keeps the sign of its first argument, so -90 stays -90 here and becomes 270 below.
    float a = std::fmod(wheel.transform().euler().z, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// How far the wheel is from `degrees`, the short way round.
float off_by(const eng::GameObject& wheel, float degrees) {
    // For a wheel at 350 and a target of 10 the difference is 340, which becomes -20 and gives 20.
    // Without the two corrections, neighbours across 0 would seem almost a full turn apart.
    float d = std::fmod(angle_now(wheel) - degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return std::fabs(d);
}

class DragRotationTest : public testing_support::EngineTest {
protected:
    void build(float start_angle = 0) {
        load_json(scene(start_angle));
        step();
        // The counter is static and keeps its value from test to test, so it is cleared before any
        // finger movement.
        DragRotation::count = 0;
    }
    eng::GameObject& wheel() { return obj("Wheel"); }
    // Moves the finger to `degrees` and lets the drag frame run.
    void finger_to(float degrees) {
        move_to(at_angle(degrees));
        step();
    }
};

TEST_F(DragRotationTest, AFullCounterClockwiseCircleTurnsItOneFrameAtATime) {
    build();
    press_at(at_angle(0));
    step();
    for (int k = 1; k <= 12; ++k) {
        finger_to(30.0f * static_cast<float>(k));
        EXPECT_LT(off_by(wheel(), 30.0f * static_cast<float>(k)), 0.5f) << "step " << k;
    }
    EXPECT_EQ(DragRotation::count, 12) << "one per frame that turned, across the 180 and 360 wrap";
    step(5);  // held still: nothing is ahead of it
    EXPECT_EQ(DragRotation::count, 12);
}

TEST_F(DragRotationTest, ClockwiseLeavesItWhereItIsUntilTheFingerComesBackPastIt) {
    build();
    press_at(at_angle(0));
    step();
    finger_to(60);
    ASSERT_EQ(DragRotation::count, 1);
    finger_to(40);
    finger_to(10);
    // The finger goes back as far as 110 degrees behind the wheel. Its way up to 50 is
    // counter-clockwise again but still 10 short of 60, so the wheel waits; at 75 it is 15 ahead
    // and the second turn is counted.
    finger_to(-50);
    EXPECT_LT(off_by(wheel(), 60.0f), 0.5f);
    EXPECT_EQ(DragRotation::count, 1);
    finger_to(50);
    EXPECT_LT(off_by(wheel(), 60.0f), 0.5f) << "still behind the wheel";
    finger_to(75);
    EXPECT_LT(off_by(wheel(), 75.0f), 0.5f);
    EXPECT_EQ(DragRotation::count, 2);
}

TEST_F(DragRotationTest, ItKeepsTheAngleBetweenFingerAndWheelThatThePressFound) {
    build(90);
    press_at(at_angle(0));
    step();
    // The stored offset is finger minus wheel, 0 - 90 = -90. With the finger at 20 the wheel
    // should stand at 20 - (-90) = 110.
    EXPECT_NEAR(wheel().get<DragRotation>().baseAngle, -90.0f, 0.5f);
    finger_to(20);
    EXPECT_LT(off_by(wheel(), 110.0f), 0.5f) << "no jump to the finger";
}

TEST_F(DragRotationTest, ReleaseShowsTheCursorStopsWallSoundAndRaisesUp) {
    build();
    int downs = 0, ups = 0;
    (void)wheel().get<DragRotation>().ActionDownEvent.add([&] { ++downs; });
    (void)wheel().get<DragRotation>().ActionUpEvent.add([&] { ++ups; });
    // The sound is started and the cursor hidden by hand, so the checks after the release have
    // something to see undone.
    obj("WallSound").get<eng::AudioSource>().play();
    eng::screen().cursor_visible = false;
    press_at(at_angle(0));
    step();
    release_at(at_angle(0));
    step();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(eng::screen().cursor_visible);
    EXPECT_FALSE(obj("WallSound").get<eng::AudioSource>().is_playing());
}

}  // namespace
