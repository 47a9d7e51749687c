/*
 * Follows the delivery level's controller from the truck's arrival to its departure, measuring in
 * game time and stepping frame by frame. The order of play is fixed: the entrance, two rounds of
 * pod, tap and cut, then the basket's drag and the drive off. cocoNmbr is the main progress mark:
 * it goes from 1 to 2 to 3 as each cut is finished, so the tests wait on it instead of counting
 * frames. tap_knife and cut_both from the fixture bring a test quickly to the stage it is about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/animator.hpp"
#include "engine/core/camera.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/delivery/truck_load_drag.hpp"
#include "game/shell/sound.hpp"
#include "game/shell/touch_button.hpp"
#include "delivery_kit.hpp"

namespace {

using delivery_test::DeliveryTest;

class DeliveryTruckObjTest : public DeliveryTest {
protected:
    double now() { return engine().time().time; }
    // Game time at which `what` first holds, stepping from here.
    double when(const std::function<bool()>& what) {
        // step_until gives -1 if the condition never held. The check is not fatal, so the current
        // time is still returned and the caller's own comparison is made as well.
        EXPECT_NE(step_until(what, 900), -1);
        return now();
    }
    bool cutting() { return knife().get<eng::Animator>().get_bool("Cutting"); }
    // Folds any angle into the range above -180 up to and including 180, so a direction can be
    // read from the sign. 270 becomes -90, -200 becomes 160, and both 180 and -180 give 180.
    float world_turn(eng::GameObject& o) {
        const float z = std::fmod(o.transform().euler().z, 360.0f);
        return z > 180.0f ? z - 360.0f : (z <= -180.0f ? z + 360.0f : z);
    }
};

TEST_F(DeliveryTruckObjTest, TheTruckStopsThenBasketPodAndKnifeComeInOnTime) {
    step();
    EXPECT_EQ(controller().Count, 0);
    EXPECT_EQ(controller().cocoNmbr, 1);
    EXPECT_FLOAT_EQ(eng::Camera::main()->aspect, 1.5f);
    EXPECT_TRUE(game::sound::is_playing("TruckSound"));
    EXPECT_EQ(particles_playing_under("FinalParticles"), 1) << "the start burst";
    EXPECT_FALSE(knife().active_self());

    // Seconds from the scene's first frame; a move shows from the frame after its tween began.
    const double t0 = now();
    // The starting places are kept so that the first change at all marks the start of a move.
    // Comparing floats exactly is right here, as an object that has not moved keeps its value bit
    // for bit.
    const float basket_x = basket().transform().local_position().x;
    const float pod_x = pod(1).transform().local_position().x;
    // One frame of tolerance, with a little added for rounding. Moves are allowed two, because
    // they become visible a frame after their tween begins.
    const double frame = 1.0 / 60.0 + 1e-6;
    // Every wait goes on from where the last one ended, so these lines must stay in the order of
    // the events: 4.0, 4.0, 5.0, 5.7, 5.9 and 6.2 seconds.
    EXPECT_NEAR(when([&] { return !game::sound::is_playing("TruckSound"); }) - t0, 4.0, frame);
    EXPECT_NEAR(when([&] { return basket().transform().local_position().x != basket_x; }) - t0, 4.0, 2 * frame);
    EXPECT_NEAR(when([&] { return pod(1).transform().local_position().x != pod_x; }) - t0, 5.0, 2 * frame);
    EXPECT_EQ(pod(2).transform().local_position().x, pod_x) << "only the first pod comes";
    EXPECT_NEAR(when([&] { return sounds_playing_under("TaskSounds") == 1; }) - t0, 5.7, frame);
    EXPECT_NEAR(when([&] { return knife().active_self(); }) - t0, 5.9, frame);
    EXPECT_FALSE(knife_tappable()) << "shown, but not yet tappable";
    EXPECT_NEAR(when([&] { return knife_tappable(); }) - t0, 6.2, frame);
    EXPECT_NE(knife().try_get<game::selectEffect>(), nullptr);

    // Lets the entrance moves run out, so that the resting places can be compared.
    run_for(2.0);
    EXPECT_FLOAT_EQ(basket().transform().local_position().x, -2.12f);
    EXPECT_FLOAT_EQ(pod(1).transform().local_position().x, -0.25f);
}

TEST_F(DeliveryTruckObjTest, TheKnifeCannotBeTappedWhileItCuts) {
    tap_knife();
    step();  // KnifeClick goes on in the frame after the tap
    const double first_tap = now();
    EXPECT_FALSE(knife().get<game::TouchButton>().enabled());
    EXPECT_EQ(knife().try_get<game::selectEffect>(), nullptr);
    // Taken after the pulse effect is gone. Twelve frames later it must be unchanged, which a
    // pulse still running would not allow.
    const eng::Vec3 scale = knife().transform().local_scale();
    EXPECT_TRUE(game::sound::is_playing("CutSound"));
    step(12);
    EXPECT_EQ(knife().transform().local_scale(), scale) << "its pulse is stopped";
    EXPECT_TRUE(cutting());

    // The child taps again and again while the knife is at work: nothing starts a second cut.
    for (int k = 0; k < 6; ++k) {
        // The knife is looked up again for each tap, so the tap goes to wherever the sawing has
        // taken it.
        tap("Knife");
        EXPECT_FALSE(knife_tappable());
    }
    ASSERT_NE(step_until([&] { return !cutting(); }), -1);
    EXPECT_NEAR(now() - first_tap, 4.0, 0.05);
    // If one of the six extra taps had been accepted, a further cut could have carried the number
    // past 2.
    EXPECT_EQ(controller().cocoNmbr, 2) << "one tap, one cut";

    // Only the second pod's arrival offers the knife again.
    EXPECT_NEAR(when([&] { return knife_tappable(); }) - first_tap, 6.2, 0.05);
    EXPECT_FLOAT_EQ(pod(2).transform().local_position().x, -0.25f) << "the second run brings Cocoa2";
}

TEST_F(DeliveryTruckObjTest, EachCutDropsThatPodsHalvesTurning) {
    tap_knife();
    ASSERT_NE(step_until([&] { return controller().cocoNmbr == 2; }), -1);
    run_for(1.5);  // the drop takes about half a second, the turns about one
    struct Half {
        int child;
        float turn;
    };
    // Child 0 comes to rest at 160 degrees and child 1 at 180. The sign is dropped here because
    // 180 and -180 are the same pose and rounding may give either; the directions have their own
    // test.
    for (const Half h : {Half{0, 160.0f}, Half{1, 180.0f}}) {
        eng::GameObject& half = pod(1).child(static_cast<std::size_t>(h.child));
        EXPECT_FLOAT_EQ(half.transform().local_position().y, -2.19f) << "half " << h.child;
        EXPECT_NEAR(std::abs(world_turn(half)), h.turn, 1e-3) << "half " << h.child;
        EXPECT_FALSE(eng::tween::is_running(half));
    }
    for (int k = 0; k < 2; ++k)
        EXPECT_FLOAT_EQ(pod(2).child(static_cast<std::size_t>(k)).transform().local_position().y, 0.0f)
            << "the second pod is still whole";
}

TEST_F(DeliveryTruckObjTest, TheHalvesTurnAwayFromEachOther) {
    tap_knife();
    ASSERT_NE(step_until([&] { return controller().cocoNmbr == 2; }), -1);
    run_for(0.5);
    // Half a second in: the left half has turned about 85 degrees one way, the right 90 the other.
    EXPECT_NEAR(world_turn(pod(1).child(0)), 170.0f * 0.5f, 4.0f);
    // Negative, where the other half is positive: this sign is what shows that they turn apart.
    EXPECT_NEAR(world_turn(pod(1).child(1)), -180.0f * 0.5f, 4.0f);
    run_for(1.0);
    // The rest is at 160 although 85 degrees in half a second is a pace of 170 a second. An even
    // one-second turn to 160 would have stood at 80 above, outside the 4 degrees allowed around
    // 85.
    EXPECT_NEAR(world_turn(pod(1).child(0)), 160.0f, 1e-3f);
}

TEST_F(DeliveryTruckObjTest, TheSecondCutPutsThePodsInTheBasketHidesTheKnifeAndFreesTheBasket) {
    tap_knife();
    // The second call first waits until the knife can be tapped again, so it includes the rest of
    // the first cut and the second pod's arrival.
    tap_knife();
    step();
    EXPECT_EQ(eng::try_find("Cocos")->parent(), nullptr) << "not yet: the second cut is under way";
    EXPECT_FALSE(basket_draggable());
    // The world position is kept, since moving "Cocos" under the basket changes its local position
    // even when it stays put on screen.
    const eng::Vec3 cocos_at = obj("Cocos").transform().position();

    ASSERT_NE(step_until([&] { return controller().cocoNmbr == 3; }), -1);
    // Found by name and not by path, because its path changes when it gets a new parent.
    eng::GameObject& cocos = *eng::try_find("Cocos");
    EXPECT_EQ(cocos.parent(), &basket());
    EXPECT_NEAR(cocos.transform().position().x, cocos_at.x, 1e-4) << "it keeps its place";
    EXPECT_NEAR(cocos.transform().position().y, cocos_at.y, 1e-4);
    EXPECT_FALSE(knife().active_self());
    EXPECT_EQ(sounds_playing_under("TaskSounds"), 1);
    EXPECT_NE(basket().try_get<game::TruckLoadDrag>(), nullptr);
    EXPECT_NE(basket().try_get<game::selectEffect>(), nullptr);

    // Nothing is left to tap where the knife was.
    tap(knife().transform().position());
    // Longer than the 6.2 seconds after which the knife came back following the first cut, so a
    // third round would have shown itself by now.
    run_for(7.0);
    EXPECT_EQ(controller().cocoNmbr, 3);
    EXPECT_FALSE(knife().active_self());
}

TEST_F(DeliveryTruckObjTest, CountStaysZeroFromStartToNext) {
    cut_both();
    EXPECT_EQ(controller().Count, 0);
    // The point lies inside the truck's loading area, so the basket is loaded without letting go.
    drag_basket({3.0f, 0.1f, 0}, false);
    run_for(3.0);
    EXPECT_EQ(controller().Count, 0);
    tap("NextBtn");
    ASSERT_NE(step_until([&] { return scene() == "5Selection"; }, 120), -1);
}

// The 4 s of cutting show: the knife turns point down over the pod's seam and saws through it,
// the pod shakes; at the cut the pod is still again and the knife goes back where it waited.
TEST_F(DeliveryTruckObjTest, TheKnifeSawsThroughThePodWhileItShakes) {
    // The knife is still hidden at this moment, but it already stands where it will wait, so this
    // is the place to come back to.
    const eng::Vec3 rest = knife().transform().position();
    tap_knife();
    const eng::Vec3 seam = pod(1).transform().position();
    // Gives the knife time to turn and reach the pod before the samples begin.
    step(15);
    EXPECT_NEAR(knife().transform().position().x, seam.x, 1e-3f) << "over the seam";
    EXPECT_NEAR(std::abs(world_turn(knife())), 90.0f, 1e-3f) << "point down";
    // The extremes start far outside any real position, so the first sample replaces both. The
    // loop then covers 60 frames, and the spread between the two is the length of the saw stroke.
    float low = 1e9f, high = -1e9f, most_turn = 0;
    for (int k = 0; k < 60; ++k) {
        step();
        low = std::min(low, knife().transform().position().y);
        high = std::max(high, knife().transform().position().y);
        most_turn = std::max(most_turn, std::abs(world_turn(pod(1))));
    }
    EXPECT_GT(high - low, 0.6f) << "it saws up and down";
    EXPECT_LT(low, seam.y + 0.3f) << "through the pod, not above it";
    EXPECT_GT(most_turn, 2.0f) << "the pod shakes";
    ASSERT_NE(step_until([&] { return controller().cocoNmbr == 2; }), -1);
    // The pod and the knife need a moment to settle after the number has changed.
    run_for(0.5);
    EXPECT_FLOAT_EQ(world_turn(pod(1)), 0.0f) << "still once it is cut";
    EXPECT_NEAR(knife().transform().position().x, rest.x, 1e-3f) << "back where it waited";
    EXPECT_NEAR(knife().transform().position().y, rest.y, 1e-3f);
    EXPECT_NEAR(world_turn(knife()), 0.0f, 1e-3f);
}

// The finale's reward: the truck, its load on board, drives off down the road, and the road is
// clear before Next springs in where the truck stood.
TEST_F(DeliveryTruckObjTest, TheLoadedTruckDrivesOffWithItsLoadBeforeNextComes) {
    cut_both();
    // The bed is given relative to the truck, so the target follows if the scene places the truck
    // elsewhere.
    const eng::Vec3 bed = obj("Truck").transform().position() + eng::Vec3{-0.92f, 0.44f, 0};
    drag_basket(bed, false);
    // The drag component is removed on loading. The check is fatal because nothing below makes
    // sense with the basket outside the truck.
    ASSERT_EQ(basket().try_get<game::TruckLoadDrag>(), nullptr) << "loaded";
    // Long enough for the ride into the bed to finish and short enough that the truck is still
    // standing.
    run_for(0.6);
    EXPECT_EQ(basket().transform().local_position().x, 2.96f) << "it sits in the bed first";
    // The offset is taken while both stand still. Finding it again after the drive shows that the
    // basket moves with the truck and is not left behind or moved on its own.
    const eng::Vec3 load_from_truck = basket().transform().position() - obj("Truck").transform().position();
    run_for(1.4);
    EXPECT_TRUE(game::sound::is_playing("TruckSound")) << "its engine";
    const eng::Vec3 truck = obj("Truck").transform().position();
    // The truck leaves to the right, so its left end is the last part to go. Taking 2.35 off its
    // centre gives that end, and the centre must therefore be past 7.15.
    EXPECT_GT(truck.x - 2.35f, 4.8f) << "off the picture";
    EXPECT_TRUE(basket().active_in_hierarchy());
    const eng::Vec3 now_from_truck = basket().transform().position() - truck;
    EXPECT_NEAR(now_from_truck.x, load_from_truck.x, 1e-3f) << "the load goes with it";
    EXPECT_NEAR(now_from_truck.y, load_from_truck.y, 1e-3f);
    run_for(2.0);
    EXPECT_FALSE(game::sound::is_playing("TruckSound")) << "gone down the road";
    EXPECT_NEAR(obj("NextBtn").transform().position().x, 3.44f, 1e-3f);
}

}  // namespace
