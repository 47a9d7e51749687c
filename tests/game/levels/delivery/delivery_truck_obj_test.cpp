/*
 * Plays the delivery scene from its first frame to the change of scene and checks the timed
 * entrance of basket, pods and knife, the two cuts, and the handover of the pods to the basket.
 * Progress is read from the controller's cocoNmbr, which is 1 at the start, 2 after the first cut
 * and 3 after the second, while Count stays 0. The tests advance the game frame by frame and look
 * at it only between frames, so times are compared with a tolerance of at least a frame.
 */
#include <gtest/gtest.h>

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
        // 900 frames are 15 seconds at 60 frames a second. A condition that never holds is
        // recorded as a failure but does not end the test, so the time returned then means
        // nothing.
        EXPECT_NE(step_until(what, 900), -1);
        return now();
    }
    bool cutting() { return knife().get<eng::Animator>().get_bool("Cutting"); }
    float world_turn(eng::GameObject& o) {
        // fmod keeps the sign and leaves z between -360 and 360; the next line folds that into the
        // range above -180 up to 180. So 200 becomes -160, and -200 becomes 160.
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
    // The starting places are read before any wait, because the waits below detect a move as the
    // first frame in which x differs from them.
    const float basket_x = basket().transform().local_position().x;
    const float pod_x = pod(1).transform().local_position().x;
    const double frame = 1.0 / 60.0 + 1e-6;
    // Each wait steps the game on from where the last one stopped, so the waits must stay in the
    // order of the events. One placed too late would find its condition already true and report a
    // time past the real one.
    EXPECT_NEAR(when([&] { return !game::sound::is_playing("TruckSound"); }) - t0, 4.0, frame);
    EXPECT_NEAR(when([&] { return basket().transform().local_position().x != basket_x; }) - t0, 4.0, 2 * frame);
    EXPECT_NEAR(when([&] { return pod(1).transform().local_position().x != pod_x; }) - t0, 5.0, 2 * frame);
    EXPECT_EQ(pod(2).transform().local_position().x, pod_x) << "only the first pod comes";
    EXPECT_NEAR(when([&] { return sounds_playing_under("TaskSounds") == 1; }) - t0, 5.7, frame);
    EXPECT_NEAR(when([&] { return knife().active_self(); }) - t0, 5.9, frame);
    EXPECT_FALSE(knife_tappable()) << "shown, but not yet tappable";
    EXPECT_NEAR(when([&] { return knife_tappable(); }) - t0, 6.2, frame);
    EXPECT_NE(knife().try_get<game::selectEffect>(), nullptr);

    // Two more seconds let the slides finish, so the end positions can be compared with their
    // targets.
    run_for(2.0);
    EXPECT_FLOAT_EQ(basket().transform().local_position().x, -2.12f);
    EXPECT_FLOAT_EQ(pod(1).transform().local_position().x, -0.25f);
}

TEST_F(DeliveryTruckObjTest, TheKnifeCannotBeTappedWhileItCuts) {
    tap_knife();
    step();  // KnifeClick goes on in the frame after the tap
    EXPECT_FALSE(knife().get<game::TouchButton>().enabled());
    EXPECT_EQ(knife().try_get<game::selectEffect>(), nullptr);
    EXPECT_EQ(eng::tween::count(knife()), 0u) << "its pulse is stopped";
    EXPECT_TRUE(cutting());
    EXPECT_TRUE(game::sound::is_playing("CutSound"));

    // The child taps again and again while the knife is at work: nothing starts a second cut.
    const double first_tap = now();
    // The taps fall within the four seconds of the cut. A second cut started by one of them would
    // push cocoNmbr past 2 or delay the end of the cutting.
    for (int k = 0; k < 6; ++k) {
        tap("Knife");
        EXPECT_FALSE(knife_tappable());
    }
    ASSERT_NE(step_until([&] { return !cutting(); }), -1);
    // The clock was read one frame after the tap, so the tolerance of 0.05 s, three frames, has to
    // cover that offset too.
    EXPECT_NEAR(now() - first_tap, 4.0, 0.05);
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
    for (const Half h : {Half{0, 160.0f}, Half{1, 180.0f}}) {
        eng::GameObject& half = pod(1).child(static_cast<std::size_t>(h.child));
        EXPECT_FLOAT_EQ(half.transform().local_position().y, -2.19f) << "half " << h.child;
        // The absolute value is needed because a half turn may read as 180 or as just above -180,
        // depending on rounding.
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
    // The sign is kept here, since it is what tells the two directions apart. The tolerance of 4
    // degrees is a little more than one frame's turn, 180 / 60 = 3.
    EXPECT_NEAR(world_turn(pod(1).child(1)), -180.0f * 0.5f, 4.0f);
    run_for(1.0);
    EXPECT_NEAR(world_turn(pod(1).child(0)), 160.0f, 1e-3f);
}

TEST_F(DeliveryTruckObjTest, TheSecondCutPutsThePodsInTheBasketHidesTheKnifeAndFreesTheBasket) {
    // The second call does its own waiting: it steps until the knife can be tapped again, which
    // comes only after the first cut and the arrival of the second pod.
    tap_knife();
    tap_knife();
    step();
    EXPECT_EQ(eng::try_find("Cocos")->parent(), nullptr) << "not yet: the second cut is under way";
    EXPECT_FALSE(basket_draggable());
    const eng::Vec3 cocos_at = obj("Cocos").transform().position();

    ASSERT_NE(step_until([&] { return controller().cocoNmbr == 3; }), -1);
    eng::GameObject& cocos = *eng::try_find("Cocos");
    EXPECT_EQ(cocos.parent(), &basket());
    // World positions are compared because the local ones change meaning when Cocos gets the
    // basket as its parent.
    EXPECT_NEAR(cocos.transform().position().x, cocos_at.x, 1e-4) << "it keeps its place";
    EXPECT_NEAR(cocos.transform().position().y, cocos_at.y, 1e-4);
    EXPECT_FALSE(knife().active_self());
    EXPECT_EQ(sounds_playing_under("TaskSounds"), 1);
    EXPECT_NE(basket().try_get<game::TruckLoadDrag>(), nullptr);
    EXPECT_NE(basket().try_get<game::selectEffect>(), nullptr);

    // Nothing is left to tap where the knife was.
    tap(knife().transform().position());
    // A cut takes about 4 s, so 7 s is long enough for a wrongly started one to finish and show in
    // cocoNmbr.
    run_for(7.0);
    EXPECT_EQ(controller().cocoNmbr, 3);
    EXPECT_FALSE(knife().active_self());
}

TEST_F(DeliveryTruckObjTest, CountStaysZeroFromStartToNext) {
    cut_both();
    EXPECT_EQ(controller().Count, 0);
    // The point lies inside the loading area, so the basket loads without being let go.
    drag_basket({3.0f, 0.1f, 0}, false);
    run_for(3.0);
    EXPECT_EQ(controller().Count, 0);
    tap("NextBtn");
    ASSERT_NE(step_until([&] { return scene() == "5Selection"; }, 120), -1);
}

}  // namespace
