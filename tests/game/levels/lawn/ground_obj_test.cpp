/*
 * Follows the lawn level's controller from scene start through the six lanes and the first piece
 * to the finale and the change of scene. Two counters carry the progress: Grass_Count is the
 * current lane and becomes 7 when the sixth ends, while c starts at -1 and rises with each Adding.
 * The end of a lane raises Grass_Count, the next mower then drives in, and its arrival raises c.
 * Grass_Count and next are static, so some tests set them directly to reach a state without
 * playing up to it.
 */
#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/lawn/ground_drag.hpp"
#include "game/levels/lawn/ground_obj.hpp"
#include "game/levels/lawn/lawn_lanes.hpp"
#include "lawn_kit.hpp"

namespace {

using game::GroundObj;
using lawn_test::LawnTest;

class GroundObjTest : public LawnTest {};

TEST_F(GroundObjTest, SceneStartSetsLaneOneAndTheFirstMowerDrivesInAtOnce) {
    build();
    step();
    EXPECT_EQ(GroundObj::Grass_Count, 1);
    EXPECT_EQ(controller().c, -1);
    EXPECT_FLOAT_EQ(eng::Camera::main()->aspect, 1.5f);
    EXPECT_TRUE(eng::tween::is_running(mower(1)));
    for (int lane = 2; lane <= 6; ++lane) EXPECT_FALSE(eng::tween::is_running(mower(lane))) << lane;
    // One unit to go at speed 2, no delay: it arrives half a second in.
    const int frames = step_until([&] { return controller().c == 0; });
    // The step taken at the top is not in the count, hence frames + 1. Half a second is 30 frames,
    // and the tolerance allows two and a half either way.
    EXPECT_NEAR((frames + 1) / 60.0, 0.5, 2.5 / 60.0);
}

TEST_F(GroundObjTest, ArrivalMakesTheMowerDraggableAndPulsingWithABurstButNoTaskSound) {
    build();
    ASSERT_NE(step_until([&] { return controller().c == 0; }), -1);
    EXPECT_FLOAT_EQ(mower(1).transform().local_position().x, 3.59f);
    EXPECT_NE(mower(1).try_get<game::GroundDrag>(), nullptr);
    EXPECT_NE(mower(1).try_get<game::selectEffect>(), nullptr);
    EXPECT_EQ(bursts_playing(), 1);
    EXPECT_TRUE(playing("ParSound"));
    EXPECT_EQ(task_sounds_playing(), 0) << "the first Adding of the lawn plays no TaskSounds";
}

TEST_F(GroundObjTest, EveryLaterArrivalPlaysTheWholeReward) {
    build();
    mow_lane(1);
    // When lane one ends c is still 0; it becomes 1 only when the second mower has arrived, so
    // this waits for that arrival.
    ASSERT_NE(step_until([&] { return controller().c == 1; }), -1);
    EXPECT_EQ(task_sounds_playing(), 1);
    EXPECT_TRUE(playing("ParSound"));
    EXPECT_NE(mower(2).try_get<game::GroundDrag>(), nullptr);
}

TEST_F(GroundObjTest, TheNextMowerStartsToDriveIn1point5SecondsAfterTheLaneEnds) {
    build();
    until_draggable(mower(1));
    const eng::Vec3 at = mower(1).transform().position();
    // The lane is mowed by hand here so that the clock can be read in the very frame Grass_Count
    // changes.
    press(at);
    step();
    move({-7, at.y, 0});
    ASSERT_NE(step_until([] { return GroundObj::Grass_Count == 2; }), -1);
    const double lane_end = engine().time().time;
    const float waiting_x = mower(2).transform().local_position().x;

    // The mower stands still during the delay, so the first change of x marks the start of its
    // drive.
    const int frames = step_until([&] { return mower(2).transform().local_position().x != waiting_x; });
    const double began = engine().time().time;
    EXPECT_NEAR(began - lane_end, 1.5, 1.0 / 60.0 + 1e-6) << "after " << frames << " frames";
    EXPECT_GT(mower(2).transform().local_position().x, waiting_x) << "even lanes drive in to the right";
}

TEST_F(GroundObjTest, TheSixthLaneClearsTheLawnInTheFrameItEndsAndTheFirstPieceRises) {
    build();
    for (int lane = 1; lane <= 5; ++lane) mow_lane(lane);
    until_draggable(mower(6));
    const eng::Vec3 at = mower(6).transform().position();
    press(at);
    step();
    // Lane six is even and runs to the right, so the finger leads to 7, where lane one needs -7.
    move({7, at.y, 0});
    ASSERT_NE(step_until([] { return GroundObj::Grass_Count == 7; }), -1);
    // Same frame: both are doomed (no longer found by name), the hum has stopped.
    EXPECT_EQ(eng::try_find("Truck"), nullptr);
    EXPECT_EQ(eng::try_find("Grass"), nullptr);
    EXPECT_FALSE(playing("LawnSound"));
    // The sixth mower's arrival had brought c to 5. No further mower has to arrive, so the step to
    // 6 comes in the frame the lane ends.
    EXPECT_EQ(controller().c, 6);
    EXPECT_TRUE(piece("Slide").active_self());
    EXPECT_TRUE(eng::tween::is_running(piece("Slide")));
    EXPECT_EQ(piece("Slide").try_get<game::GroundDrag>(), nullptr) << "draggable only once it has risen";

    step();
    // The lookup by name passes over a doomed object at once; a frame later it is gone from the
    // world as well.
    EXPECT_EQ(world().find_path("Truck"), nullptr);
    // It rises to local y 0 at speed 5 (3.3 units: 0.66 s), then CompAnim makes it draggable.
    ASSERT_NE(step_until([&] { return piece("Slide").try_get<game::GroundDrag>() != nullptr; }), -1);
    EXPECT_FLOAT_EQ(piece("Slide").transform().local_position().y, 0.0f);
    EXPECT_FLOAT_EQ(piece("Slide").transform().local_position().x, -3.0f);
    EXPECT_NE(piece("Slide").try_get<game::selectEffect>(), nullptr);
}

TEST_F(GroundObjTest, MissingMowerKeepsTheLevelInItsLane) {
    build();
    mow_lane(1);
    // The mower is removed while the level waits to send it in. The 3 s below are twice the 1.5 s
    // delay, so the missed drive-in lies well behind when the counters are checked.
    eng::destroy(mower(2));
    step();
    run_for(3.0);
    EXPECT_EQ(GroundObj::Grass_Count, 2);
    EXPECT_EQ(controller().c, 0) << "no CutterComp without a drive-in";
}

TEST_F(GroundObjTest, CutterMovOutsideTheLanesDoesNothing) {
    build();
    step();
    // 8 lies beyond the six lanes and also beyond 7, the value that clears the lawn, so Truck and
    // its sound must remain.
    GroundObj::Grass_Count = 8;
    controller().CutterMov();
    step();
    EXPECT_NE(eng::try_find("Truck"), nullptr);
    EXPECT_TRUE(playing("LawnSound"));
    EXPECT_EQ(controller().c, -1);
}

TEST_F(GroundObjTest, FinaleRunsOnceAndTheNextButtonSlidesInAfterTwoSeconds) {
    build();
    step();
    // Raising the flag by hand stands in for placing the last piece, so the finale can be checked
    // without mowing the lawn.
    GroundObj::next = true;
    step();  // the controller's update consumes the flag
    EXPECT_FALSE(GroundObj::next);
    EXPECT_EQ(task_sounds_playing(), 1);
    EXPECT_TRUE(playing("ParSound"));
    eng::GameObject& next_btn = obj("NextBtn");
    // The tween exists from the start of the finale, although it does not move the button until
    // its delay is over.
    EXPECT_EQ(eng::tween::count(next_btn), 1u);

    // The frame that consumed the flag has already counted towards the delay, so this stops just
    // short of its end. The two frames after it must then show the first movement.
    run_for(2.0 - 1.0 / 60.0);
    EXPECT_FLOAT_EQ(next_btn.transform().local_position().x, 10.0f) << "waits 2 s";
    step(2);
    EXPECT_LT(next_btn.transform().local_position().x, 10.0f);

    run_for(3.0);
    EXPECT_NEAR(next_btn.transform().local_position().x, 3.44f, 1e-4f);
    EXPECT_NEAR(next_btn.transform().local_position().y, -2.23f, 1e-4f);
    EXPECT_FLOAT_EQ(next_btn.transform().local_position().z, -1.0f) << "other axes keep their values";
    EXPECT_EQ(eng::tween::count(next_btn), 0u);
    // A flag left set would start the finale again in a later update, and the button would have a
    // new tween.
    run_for(3.0);
    EXPECT_EQ(eng::tween::count(next_btn), 0u) << "the finale moves the button once";
}

TEST_F(GroundObjTest, AddingPastTheEndOfDragOnlyRaisesC) {
    build();
    step();
    // Setting c directly skips the mowers and both pieces. Adding then takes it to 8, one past the
    // last entry, where there is nothing left to bring up.
    controller().c = 7;  // CandyShop was the last entry
    controller().Adding();
    EXPECT_EQ(controller().c, 8);
    EXPECT_EQ(bursts_playing(), 1) << "the parts before the activation still play";
    EXPECT_EQ(task_sounds_playing(), 0);
}

TEST_F(GroundObjTest, NextLoadsBuildIndexOneAndHomeTheMainMenu) {
    build();
    // OnNextBtn loads a scene by its index in the build list, so the list has to be read first.
    engine().scenes().read_build_list();
    step();
    struct Case {
        const char* method;
        const char* scene;
    };
    for (const Case& k : {Case{"OnNextBtn", "5Selection"}, Case{"gohome", "1Mainmenu"}}) {
        // Without this, a message left by the case before could be taken for one from this case.
        eng::log().clear();
        obj("Controller").send(k.method);
        const bool there = engine().scenes().exists(k.scene);
        // A load must be pending exactly when the scene exists. This way the test holds whether or
        // not the scene is there, and a missing one must leave its name in the log.
        EXPECT_EQ(engine().scenes().load_pending(), there) << k.method;
        if (!there)  // that scene is not written yet: the attempt is in the log
            EXPECT_TRUE(eng::log().contains(std::string("scene \"") + k.scene + "\" cannot be loaded")) << k.method;
    }
}

}  // namespace
