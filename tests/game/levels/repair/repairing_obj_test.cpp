/*
 * Checks the level's controller in the full scene: the intro bar with its ad, the arrival of
 * tools, the tyre pump and the home button. Most tests skip the intro, send the controller a
 * message such as Adding or AirPump_Click, then step frames until a flag, tween or component shows
 * the result. The fields c, isOk, once and AirPump are the controller state they set or watch.
 * Waits made with step_until have a frame limit and give -1 when it runs out, so a stuck level
 * fails instead of hanging.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/shapes.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/repair/repairing_drag.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "repair_kit.hpp"
#include "support/pointer.hpp"

namespace {

using game::RepairingObj;
using repair_test::RepairSceneTest;

class RepairingObjTest : public RepairSceneTest {
protected:
    static constexpr const char* kHome = "HomeCorner/HomeBtn";
    float bar_width() { return obj("IntroPanel/Bar").get<eng::Sprite>().local_size().x; }
    // How wide the home button's hit area is drawn on the screen.
    float home_pixels_across() {
        // Only the x of the box's half axis is used, so this measures a button that is not
        // rotated. Both edges go through the current camera, so the result is in pixels and
        // follows any zoom.
        const eng::OrientedBox box = obj(kHome).get<eng::BoxCollider>().world_box();
        const eng::Vec2 a = testing_support::screen_of({box.center.x - box.half_u.x, box.center.y, 0});
        const eng::Vec2 b = testing_support::screen_of({box.center.x + box.half_u.x, box.center.y, 0});
        return b.x - a.x;
    }
};

TEST_F(RepairingObjTest, TheIntroAsksForOneAdOnTheFirstFrameItsBarIsHalfFullAndEndsJustPastFull) {
    enter();
    ASSERT_TRUE(controller().isOk);
    ASSERT_TRUE(obj("IntroPanel").active_self());
    float before = bar_width();
    ASSERT_NE(step_until([&] {
                  if (controller().once) return true;
                  // While the ad has not been asked for, this keeps the latest width. When once
                  // turns true, before therefore holds the width from the frame just before.
                  before = bar_width();
                  return false;
              }, 300), -1);
    // A full bar is 1.8 wide, so half is 0.9.
    EXPECT_GE(bar_width(), 0.9f);
    EXPECT_LT(before, 0.9f) << "the frame before did not reach half";

    // The ad has been asked for by now, so this wait uses the variant that also steps past ads.
    ASSERT_NE(step_until_past_ads([&] { return !controller().isOk; }, 300), -1);
    EXPECT_FALSE(obj("IntroPanel").active_self());
    const float full = bar_width();
    EXPECT_GT(full, 1.8f);
    // The bar grows 0.5 a second, about 0.0083 a frame. It ends on the first width above 1.8,
    // hence no more than about 1.8083.
    EXPECT_LE(full, 1.8f + 0.5f / 60.0f + 1e-5f) << "at most one frame's growth past full";
    EXPECT_TRUE(eng::log().contains("in else"));
    run_for(1.0);
    EXPECT_EQ(bar_width(), full) << "the bar is not touched again";
    EXPECT_EQ(interstitials_shown(), 1);
}

TEST_F(RepairingObjTest, ABarThatStartsWiderThanFullEndsOnTheFirstFrameWhichAlsoAsksForTheAd) {
    enter_from_menu("Repairing");
    // At 2.0 the bar is past both the half mark of 0.9 and the full mark of 1.8 before its first
    // frame, so both events have to fall in that one step.
    obj("IntroPanel/Bar").get<eng::Sprite>().draw_size = {2.0f, 0.28f};
    step();
    EXPECT_FALSE(controller().isOk);
    EXPECT_FALSE(obj("IntroPanel").active_self());
    EXPECT_TRUE(controller().once) << "the same frame asks for the ad";
    step(30);
    // The later frames must not ask again, so the count stays at one.
    EXPECT_EQ(interstitials_shown(), 1);
}

TEST_F(RepairingObjTest, ToolsArriveAtTheirPlacesAndOnlyThenBecomeDraggableAndPulse) {
    struct Case {
        int k;
        float x, y;  // where it arrives; tool 0 keeps its x
    };
    skip_intro();
    // Tool 0 only travels in y, so its x is read before it sets off and expected unchanged on
    // arrival.
    const float fixed_x = controller().Drag[0]->transform().local_position().x;
    for (const Case t : {Case{0, fixed_x, -0.5f}, Case{1, -1.57f, -2.12f}, Case{2, -1.57f, -2.12f}}) {
        SCOPED_TRACE(t.k);
        eng::GameObject& tool = *controller().Drag[static_cast<std::size_t>(t.k)];
        // Adding first advances c and then shows the tool at that index, so c starts one below: -1
        // for tool 0.
        controller().c = t.k - 1;
        send("Adding");
        EXPECT_TRUE(tool.active_self());
        // Five frames are enough for the tween to be under way but not finished, which is when the
        // tool must not be draggable.
        step(5);
        EXPECT_TRUE(eng::tween::is_running(tool)) << "still on its way";
        EXPECT_EQ(tool.try_get<game::RepairingDrag>(), nullptr) << "not draggable while it arrives";
        ASSERT_NE(step_until([&] { return tool.try_get<game::RepairingDrag>() != nullptr; }, 300), -1);
        EXPECT_NEAR(tool.transform().local_position().x, t.x, 1e-4f);
        EXPECT_NEAR(tool.transform().local_position().y, t.y, 1e-4f);
        EXPECT_NE(tool.try_get<game::ScaleBtnEffect>(), nullptr);
    }
}

TEST_F(RepairingObjTest, ARopePieceIsDraggableTheMomentItIsShownAndAddingPastTheEndShowsNothing) {
    skip_intro();
    // Adding takes c to 3, the first rope piece. No frame is stepped before the checks, so the
    // drag has to be added inside the call itself.
    controller().c = 2;
    send("Adding");
    eng::GameObject& first = obj("RopeScene/YellowD1");
    EXPECT_TRUE(first.active_self());
    EXPECT_NE(first.try_get<game::RepairingDrag>(), nullptr) << "in the same call";
    EXPECT_FALSE(eng::tween::is_running(first));

    // From the last valid index, Adding moves c to the size of Drag, one past the end. No tool may
    // be looked up there, yet the reward still plays.
    controller().c = static_cast<int>(controller().Drag.size()) - 1;
    step(120);  // the earlier reward is over
    send("Adding");
    EXPECT_EQ(controller().c, static_cast<int>(controller().Drag.size()));
    EXPECT_EQ(sounds_playing_under("TaskSounds"), 1) << "the reward still plays";
    EXPECT_FALSE(obj("RopeScene/GreenD2").active_self());
}

TEST_F(RepairingObjTest, ThePumpedTyreFadesInPureWhiteThenThePumpLeavesAndTheColoursCome) {
    skip_intro();
    send("CandyShop_Click");
    ASSERT_NE(step_until([&] { return button_on("AirPump"); }, 180), -1) << "the pump is never offered";
    send("AirPump_Click");
    eng::Sprite& tyre = obj("CandyShop/Repairedtyre").get<eng::Sprite>();
    ASSERT_NE(step_until([&] { return controller().AirPump; }, 60), -1);
    // The clock starts when the flag goes up, not at the click, since the pump may take some
    // frames to begin.
    const double began = engine().time().time;
    EXPECT_TRUE(playing("AirSound"));
    EXPECT_TRUE(tweening("AirPump/AirHandle"));
    step();
    EXPECT_EQ(tyre.color.r, 1.0f) << "white, whatever its tint in the scene";
    EXPECT_EQ(tyre.color.g, 1.0f);
    // After one frame the alpha is 0.32 / 60, about 0.0053, so the fade starts from fully clear.
    EXPECT_NEAR(tyre.color.a, 0.32f / 60.0f, 1e-5f);

    ASSERT_NE(step_until([&] { return !controller().AirPump; }, 400), -1);
    // At 0.32 a second a full fade takes 3.125 seconds; the margin is two and a half frames.
    EXPECT_NEAR(engine().time().time - began, 1.0 / 0.32, 2.5 / 60.0);
    EXPECT_GE(tyre.color.a, 1.0f);
    // The fade stops once alpha reaches 1, so it may overshoot by one frame's growth but no more.
    EXPECT_LT(tyre.color.a, 1.0f + 0.32f / 60.0f + 1e-5f);
    EXPECT_FALSE(playing("AirSound"));
    EXPECT_FALSE(tweening("AirPump/AirHandle")) << "the handle stops";
    run_for(2.5);
    EXPECT_NEAR(obj("AirPump").transform().local_position().x, 5.91f, 1e-4f);
    EXPECT_NEAR(obj("BucketHolder/ColorsBucket").transform().local_position().y, -0.07f, 1e-4f);
}

TEST_F(RepairingObjTest, TheCandyShopTiltsTowardsThreeDegreesASecondAfterThePumpStarts) {
    skip_intro();
    send("AirPump_Click");
    step();  // its first effective step
    // This stops one frame short of a full second. The tilt must not have begun yet, and the
    // single step after it must start it.
    run_for(1.0 - 1.0 / 60.0);
    EXPECT_FALSE(tweening("CandyShop"));
    step();
    EXPECT_TRUE(tweening("CandyShop"));
    run_for(1.5);
    // A second and a half brings the shop halfway to its three degrees; the margin of 0.05 is
    // worth three frames.
    EXPECT_NEAR(obj("CandyShop").transform().euler().z, 1.5f, 0.05f) << "one degree a second";
}

TEST_F(RepairingObjTest, HomeGoesToTheMainMenu) {
    skip_intro();
    tap(kHome);
    ASSERT_NE(step_until([&] { return scene() == "1Mainmenu"; }, 60), -1);
}

// The intro panel covers home, so home takes no tap while it is hidden under the panel.
TEST_F(RepairingObjTest, HomeHiddenUnderTheIntroTakesNoTap) {
    // Entering without skip_intro keeps the panel up over the button.
    enter();
    ASSERT_TRUE(obj("IntroPanel").active_self());
    tap(kHome);
    run_for(0.5);
    EXPECT_EQ(scene(), "Repairing");
}

// Zoomed onto a piece of equipment, home is still in its corner at its size, and still goes home.
TEST_F(RepairingObjTest, HomeStaysInItsCornerThroughEveryCloseUp) {
    for (const char* stage : {"Slide_Click", "SeeSaw_Click", "SandBox_Click", "CandyShop_Click"}) {
        SCOPED_TRACE(stage);
        // Each pass ends in the main menu, so the next needs a fresh scene, and its intro has to
        // be skipped again.
        TearDown();
        SetUp();
        skip_intro();
        // Corner and width are taken in screen pixels before the zoom, because the button's world
        // position and size have to change with the camera to look the same.
        const eng::Vec2 corner = testing_support::screen_of(obj(kHome).transform().position());
        const float across = home_pixels_across();
        send(stage);
        run_for(3.0);
        // Without this check a stage that never zoomed would pass the comparisons below without
        // proving anything.
        ASSERT_LT(eng::Camera::main()->orthographic_size, 2.1f) << "zoomed in";
        const eng::Vec2 now = testing_support::screen_of(obj(kHome).transform().position());
        EXPECT_NEAR(now.x, corner.x, 1.0f);
        EXPECT_NEAR(now.y, corner.y, 1.0f);
        EXPECT_NEAR(home_pixels_across(), across, 1.0f);
        tap(kHome);
        ASSERT_NE(step_until([&] { return scene() == "1Mainmenu"; }, 60), -1);
    }
}

}  // namespace
