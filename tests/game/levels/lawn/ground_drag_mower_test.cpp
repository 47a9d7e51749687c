#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/lawn/ground_drag.hpp"
#include "game/levels/lawn/ground_obj.hpp"
#include "game/levels/lawn/lawn_lanes.hpp"
#include "lawn_kit.hpp"

namespace {

using game::GroundDrag;
using game::GroundObj;
using lawn_test::LawnTest;

class MowerDragTest : public LawnTest {
protected:
    // Lane `lane`'s mower, arrived and pressed at its centre (the press frame has run).
    eng::Vec3 pick_up(int lane) {
        for (int l = 1; l < lane; ++l) mow_lane(l);
        until_draggable(mower(lane));
        const eng::Vec3 at = mower(lane).transform().position();
        press(at);
        step();
        return at;
    }
    eng::Vec3 pos(int lane) { return mower(lane).transform().position(); }
};

TEST_F(MowerDragTest, OnlyAFingerLeadingForwardsMovesIt) {
    struct Case {
        const char* what;
        eng::Vec3 by;
        bool moves;
    };
    const std::vector<Case> cases{
        {"backwards", {1.0f, 0, 0}, false},
        {"straight up", {0, 1.5f, 0}, false},
        {"straight down", {0, -1.5f, 0}, false},
        {"forwards and up", {-1.0f, 1.5f, 0}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        build();
        const eng::Vec3 at = pick_up(1);
        move(at + k.by);
        step(30);
        const eng::Vec3 now = pos(1);
        if (k.moves)
            EXPECT_LT(now.x, at.x);
        else
            EXPECT_EQ(now, at);
        EXPECT_FLOAT_EQ(now.y, 0.68f) << "held on the lane line";
        EXPECT_FLOAT_EQ(now.z, 0.0f);
    }
}

TEST_F(MowerDragTest, ItGoesOnlyAsFarAsTheFingerLeadsAndStaysWhereItIsLetGo) {
    build();
    const eng::Vec3 at = pick_up(2);  // rightwards, from -3.74
    move({0.5f, at.y - 2.0f, 0});
    run_for(10.0);  // an ease with a one-second time constant
    EXPECT_NEAR(pos(2).x, 0.5f, 1e-3f) << "eases to the finger, never past it";
    EXPECT_FLOAT_EQ(pos(2).y, 0.131f);

    release({0.5f, at.y - 2.0f, 0});
    step(30);
    EXPECT_NEAR(pos(2).x, 0.5f, 1e-3f) << "a mower is not sent back on release";
    EXPECT_EQ(GroundObj::Grass_Count, 2);

    // A new press takes it from there; a finger behind it does nothing.
    press({0.5f, 0.131f, 0});
    step();
    move({-2.0f, 0.131f, 0});
    step(20);
    EXPECT_NEAR(pos(2).x, 0.5f, 1e-3f);
}

TEST_F(MowerDragTest, LaneOneFollowsFourTimesAsFastAsTheOthers) {
    build();
    const float reach = 3.0f;  // the finger this far ahead of the mower
    const eng::Vec3 at1 = pick_up(1);
    move({at1.x - reach, at1.y, 0});
    step();
    const float step1 = at1.x - pos(1).x;
    EXPECT_NEAR(step1, reach * 4.0f / 60.0f, 1e-4f);
    move({-7, at1.y, 0});
    ASSERT_NE(step_until([] { return GroundObj::Grass_Count == 2; }), -1);
    release({-7, at1.y, 0});

    until_draggable(mower(2));
    const eng::Vec3 at2 = pos(2);
    press(at2);
    step();
    move({at2.x + reach, at2.y, 0});
    step();
    const float step2 = pos(2).x - at2.x;
    EXPECT_NEAR(step2, reach / 60.0f, 1e-4f);
    EXPECT_NEAR(step1 / step2, 4.0f, 1e-3f);
}

TEST_F(MowerDragTest, TheLaneEndsTheMomentTheMowerPassesItsLeavingPointWithTheFingerStillDown) {
    build();
    const eng::Vec3 at = pick_up(2);
    // What the drag frame saw, through the event raised at its end.
    struct Seen {
        float x;
        int lane;
    };
    std::vector<Seen> seen;
    (void)mower(2).get<GroundDrag>().ActionMoveEvent.add(
        [&] { seen.push_back({pos(2).x, GroundObj::Grass_Count}); });
    move({6.0f, at.y, 0});
    ASSERT_NE(step_until([] { return GroundObj::Grass_Count == 3; }), -1);

    ASSERT_GE(seen.size(), 2u);
    const Seen last = seen.back(), before = seen[seen.size() - 2];
    EXPECT_LE(before.x, 4.33f);
    EXPECT_EQ(before.lane, 2);
    EXPECT_GT(last.x, 4.33f);
    EXPECT_EQ(last.lane, 3) << "the count rises in the very frame the mower passes 4.33";

    step();  // the drag and the pulse are gone; the collider stays for the tufts on the way out
    EXPECT_EQ(mower(2).try_get<GroundDrag>(), nullptr);
    EXPECT_EQ(mower(2).try_get<game::selectEffect>(), nullptr);
    EXPECT_NE(mower(2).try_get<eng::BoxCollider>(), nullptr);

    // It drives off to 7 at speed 3 on its own, past the finger still held at 6.
    const float from = pos(2).x;
    run_for(0.5);
    EXPECT_NEAR(pos(2).x, from + 1.5f, 0.06f);
    run_for(2.0);
    EXPECT_FLOAT_EQ(pos(2).x, 7.0f);
    release({6.0f, at.y, 0});
    step();
    EXPECT_FLOAT_EQ(pos(2).x, 7.0f);
}

TEST_F(MowerDragTest, ALongReachIsHeldInsideTheLawn) {
    build();
    const eng::Vec3 at = pick_up(1);
    std::vector<float> xs;
    (void)mower(1).get<GroundDrag>().ActionMoveEvent.add([&] { xs.push_back(pos(1).x); });
    // Zoomed far out, so a finger far beyond the lawn is still on the picture.
    eng::Camera::main()->orthographic_size = 70;
    move({-100.0f, at.y, 0});  // the second frame's step would land near -9.8
    step(2);
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_GT(xs[0], -4.1f);
    EXPECT_FLOAT_EQ(xs[1], -4.8f);
    EXPECT_EQ(GroundObj::Grass_Count, 2);
}

TEST_F(MowerDragTest, OutsideTheLanesNoMowerMoves) {
    build();
    const eng::Vec3 at = pick_up(1);
    GroundObj::Grass_Count = 0;
    move({-3, at.y, 0});
    step(20);
    EXPECT_EQ(pos(1), at);
}

// A finger held still ahead of the mower is caught up with: the ease alone would crawl the last
// stretch for seconds, and a child lifts the finger long before.
TEST_F(MowerDragTest, AFingerHeldAheadIsCaughtUpWithSoon) {
    build();
    const eng::Vec3 at = pick_up(2);
    move({at.x + 1.5f, at.y, 0});
    run_for(1.0);
    EXPECT_NEAR(pos(2).x, at.x + 1.5f, 1e-3f) << "there within a second";
    step(30);
    EXPECT_NEAR(pos(2).x, at.x + 1.5f, 1e-3f) << "and never past it";
}

// Let go with most of its lane mown, the mower finishes the lane on its own; let go earlier, it
// waits where it is.
TEST_F(MowerDragTest, ALaneNearlyMownWhenTheFingerLiftsFinishesByItself) {
    struct Case {
        float share;  // of the lane behind the mower when the finger lifts
        bool finishes;
    };
    for (const Case k : {Case{0.85f, false}, Case{0.92f, true}}) {
        SCOPED_TRACE(k.share);
        TearDown();
        SetUp();
        build();
        const eng::Vec3 at = pick_up(2);
        const game::lawn::Lane& lane = *game::lawn::lane(2);
        const float x = lane.drive_in_x + k.share * (lane.leave_x - lane.drive_in_x);
        move({x, at.y, 0});
        ASSERT_NE(step_until([&] { return std::abs(pos(2).x - x) < 1e-3f; }, 300), -1);
        release({x, at.y, 0});
        step();
        EXPECT_EQ(GroundObj::Grass_Count, k.finishes ? 3 : 2);
        run_for(3.0);
        EXPECT_FLOAT_EQ(pos(2).x, k.finishes ? lane.drive_off_x : x);
        EXPECT_EQ(mower(2).try_get<GroundDrag>() == nullptr, k.finishes);
    }
}

}  // namespace
