/*
 * Runs the controller's repair stages in the "Repairing" scene, from the slide to the rope, and
 * checks what each one switches, moves and brings, and when. Most tests open a piece with
 * level_open, start its routine by name with send, then advance frames and read buttons,
 * colliders, indicators, tweens and positions. Others go through real taps, where what stands in
 * front matters. Stages normally follow one another, so a test that starts in the middle sets the
 * controller's c to the value the earlier stages would have left. Table tests rebuild the scene
 * for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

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
#include "game/shell/game_manager.hpp"
#include "game/shell/touch_button.hpp"
#include "repair_kit.hpp"

namespace {

using repair_test::RepairSceneTest;

// Each test starts with the intro over. SetUp is also called by hand between the cases of a table,
// so it has to bring up a complete scene each time.
class RepairStagesTest : public RepairSceneTest {
protected:
    void SetUp() override {
        RepairSceneTest::SetUp();
        skip_intro();
    }
    // Half the height of the view in world units, so a smaller number is a closer zoom.
    static float zoom() { return eng::Camera::main()->orthographic_size; }
    // Relative to the parent, so the expected numbers hold only for the object's place in the
    // hierarchy.
    eng::Vec3 local(const std::string& path) { return obj(path).transform().local_position(); }
    bool collider_on(const std::string& path) { return obj(path).get<eng::BoxCollider>().enabled(); }
    double now() { return engine().time().time; }
};

// send only gets this routine going; its first visible effect comes with the next step. The clock
// is therefore read after that step, and the 1.5 s count from the frame in which the button went
// off.
TEST_F(RepairStagesTest, TheSlideZoomsInTheFrameAfterItsTapAndBringsTheFirstTool1point5SecondsLater) {
    send("Slide_Click");
    EXPECT_TRUE(button_on("Slide")) << "its first effective step is a frame later";
    step();
    EXPECT_FALSE(button_on("Slide"));
    EXPECT_TRUE(collider_on("Slide")) << "only the button goes";
    EXPECT_FALSE(indicator(1));
    const double zoom_began = now();
    run_for(1.0);
    EXPECT_NEAR(zoom(), 1.7f, 1e-3f) << "the zoom is over before the tool comes";
    // No tool has been brought yet; the first one makes c 0.
    EXPECT_EQ(controller().c, -1);
    ASSERT_NE(step_until([&] { return controller().c == 0; }, 60), -1);
    // The tolerance is a frame and a half, 0.025 s: one frame early or late passes, two frames
    // (0.033 s) do not.
    EXPECT_NEAR(now() - zoom_began, 1.5, 1.5 / 60.0);
    run_for(1.0);
    EXPECT_NEAR(local("Camera").x, 1.24f, 1e-3f);
}

// The position is taken before the rise begins, and the first check comes about 0.1 s in, while x
// must still be exactly the same. The second comes after roughly 0.43 s in all, past the 0.3 s at
// which the sideways flight starts.
TEST_F(RepairStagesTest, TheSeesawsBrokenPartRisesThenFliesOffAndItsToolComesWhileTheZoomRuns) {
    level_open("SeeSaw");
    send("SeeSaw_Click");
    step();
    EXPECT_FALSE(button_on("SeeSaw"));
    EXPECT_FALSE(indicator(2));
    const double zoom_began = now();
    const eng::Vec3 broken = local("BrokenHolder/Broken");
    run_for(0.1);
    step();
    EXPECT_GT(local("BrokenHolder/Broken").y, broken.y) << "it rises first";
    EXPECT_EQ(local("BrokenHolder/Broken").x, broken.x);
    run_for(0.3);
    step();
    EXPECT_LT(local("BrokenHolder/Broken").x, broken.x) << "0.3 s later it flies off, risen or not";
    // The slide's two tools would have left c at 1; with that set by hand, the seesaw's tool makes
    // it 2.
    controller().c = 1;
    ASSERT_NE(step_until([&] { return controller().c == 2; }, 60), -1);
    EXPECT_NEAR(now() - zoom_began, 0.7, 1.5 / 60.0);
    // 1.7 is the size the zoom ends at, so anything clearly above it means the camera is still
    // closing in when the tool arrives.
    EXPECT_GT(zoom(), 1.7f + 1e-3f) << "the zoom is still running";
}

// Unlike the slide, this routine acts inside the call itself, so the first checks follow send with
// no step between. That is also why the tap time is read just before it.
TEST_F(RepairStagesTest, HammeringStartsInTheTapFrameThenOpensTheSandbox) {
    level_open("PHammer", false);
    // The pulse is added by hand, as nothing before this stage has run to add it; without it the
    // check that it is removed would prove nothing.
    obj("PHammer").add<game::ScaleBtnEffect>();
    step();
    const double tap = now();
    send("HammerComp");
    EXPECT_FALSE(button_on("PHammer")) << "at once";
    EXPECT_EQ(obj("PHammer").try_get<game::ScaleBtnEffect>(), nullptr);
    EXPECT_TRUE(playing("HammerSound"));
    const eng::Vec3 base = local("SeeSaw/SeeSawTop/Base");
    run_for(1.0);
    EXPECT_LT(obj("PHammer").transform().euler().z, 40.0f) << "it swings";
    // This makes 1.9 s since the tap, just short of the 2 s wait; the 0.2 s that follow take it to
    // 2.1, where the board must have moved.
    run_for(0.9);
    EXPECT_EQ(local("SeeSaw/SeeSawTop/Base"), base) << "the board waits 2 s";
    run_for(0.2);
    EXPECT_NE(local("SeeSaw/SeeSawTop/Base"), base);
    ASSERT_NE(step_until([&] { return !obj("PHammer").active_self(); }, 60), -1);
    EXPECT_NEAR(now() - tap, 2.5, 1.5 / 60.0);
    EXPECT_FALSE(playing("HammerSound"));
    EXPECT_EQ(sounds_playing_under("TaskSounds"), 1);
    // The hammer went at 2.5 s, so the sandbox must still be closed at about 3.9 s after the tap
    // and open at about 4.1.
    run_for(1.4);
    EXPECT_FALSE(button_on("SandBox"));
    run_for(0.2);
    EXPECT_TRUE(button_on("SandBox"));
    EXPECT_TRUE(indicator(4));
    run_for(1.0);
    EXPECT_NEAR(local("SeeSaw/SeeSawTop/Base").y, -0.003f, 1e-4f) << "hammered down";
}

// Two clocks run here: the trolley's arrival is checked by fixed waits from the sandbox routine,
// and everything after it is measured from the trolley's own tap.
TEST_F(RepairStagesTest, TheTrolleyRollsInTipsItsSandIntoTheSandboxAndLeaves) {
    send("SandBox_Click");
    step();
    EXPECT_FALSE(button_on("SandBox"));
    EXPECT_FALSE(indicator(4));
    run_for(1.5);
    step();
    EXPECT_TRUE(tweening("SandTools/Trolly"));
    run_for(2.0);
    EXPECT_NEAR(local("SandTools/Trolly").x, 0.046f, 1e-4f);
    // The button is on and the pulse added only now that the trolley stands at its place; the tap
    // below has to take both away again.
    EXPECT_TRUE(button_on("SandTools/Trolly"));
    EXPECT_NE(obj("SandTools/Trolly").try_get<game::ScaleBtnEffect>(), nullptr);

    const double tap = now();
    send("TrollyClick");
    EXPECT_FALSE(button_on("SandTools/Trolly")) << "at once";
    EXPECT_FALSE(tweening("SandTools/Trolly")) << "its pulse stops";
    run_for(0.65);
    EXPECT_NEAR(obj("SandTools/Trolly").transform().euler().z, 46.76f, 1e-3f) << "tipped";
    EXPECT_TRUE(obj("SandTools/Trolly/FallingSand").active_self());
    EXPECT_TRUE(playing("SandSound"));
    // About 3.95 s after the tap the sand is in and its sound has stopped, but the candy shop must
    // still be closed: it opens at 6.4 s, when the trolley has left.
    run_for(3.3);
    EXPECT_NEAR(obj("SandBox/SandFill").transform().local_scale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(obj("SandTools/Trolly/FallingSand").active_self());
    EXPECT_FALSE(playing("SandSound"));
    EXPECT_FALSE(button_on("CandyShop"));
    ASSERT_NE(step_until([&] { return button_on("CandyShop"); }, 300), -1);
    EXPECT_NEAR(now() - tap, 6.4, 1.5 / 60.0);
    EXPECT_TRUE(collider_on("CandyShop"));
    EXPECT_TRUE(indicator(3));
    EXPECT_GT(local("SandTools/Trolly").x, 4.8f) << "it has gone";
}

// The pump's button must stay off for the whole ride, because a tap that started the pumping early
// would catch it away from its place.
TEST_F(RepairStagesTest, ThePumpRollsInWholeAndTakesATapOnlyOnceItHasArrived) {
    level_open("CandyShop");
    send("CandyShop_Click");
    ASSERT_NE(step_until([&] { return tweening("AirPump"); }, 120), -1) << "the pump never came";
    // Twenty frames are a third of a second, enough to be well under way; the ASSERT after it
    // makes sure the early tap really meets a moving pump.
    step(20);
    ASSERT_TRUE(tweening("AirPump")) << "still on its way";
    EXPECT_FALSE(button_on("AirPump"));
    tap(obj("AirPump").transform().position());  // a quick child
    EXPECT_FALSE(controller().AirPump) << "no pumping from a pump on its way";

    ASSERT_NE(step_until([&] { return button_on("AirPump"); }, 120), -1);
    EXPECT_NEAR(local("AirPump").x, 3.99f, 1e-4f) << "it arrived before it was offered";
    EXPECT_NEAR(local("AirPump").y, -0.34f, 1e-4f);
    EXPECT_NE(obj("AirPump").try_get<game::ScaleBtnEffect>(), nullptr) << "and it pulses";
    // The pulse is left to run for a while first, so the tap meets the pump as a child would find
    // it, and x must still be the arrival point afterwards.
    run_for(0.5);
    tap(obj("AirPump").transform().position());
    EXPECT_NE(step_until([&] { return controller().AirPump; }, 60), -1) << "a tap now pumps";
    EXPECT_NEAR(local("AirPump").x, 3.99f, 1e-4f);
}

// The slide keeps its collider after its routine, so the second tap still lands on it; the
// switched-off button is what has to stop it. c staying at 0 shows that no further tool was
// brought.
TEST_F(RepairStagesTest, AnEquipmentButtonThatHasRunStartsNothingWhenTappedAgain) {
    tap("Slide");
    run_for(3.0);
    ASSERT_EQ(controller().c, 0);
    tap("Slide");
    run_for(3.0);
    EXPECT_EQ(controller().c, 0);
}

// Each routine switches its own button off as it starts, so it runs once per level; some take
// the button's collider with it, the rest leave it (the piece stays in front of what is behind).
TEST_F(RepairStagesTest, EachRoutineSwitchesItsOwnButtonOffAndOnlySomeTheirColliders) {
    struct Case {
        const char* routine;
        const char* button;
        bool collider_stays;
    };
    // Both the button and the collider are opened first, so finding either one off afterwards can
    // only be the routine's doing.
    for (const Case k : {Case{"Slide_Click", "Slide", true}, Case{"SeeSaw_Click", "SeeSaw", true},
                         Case{"HammerComp", "PHammer", true}, Case{"SandBox_Click", "SandBox", true},
                         Case{"TrollyClick", "SandTools/Trolly", true}, Case{"CandyShop_Click", "CandyShop", false},
                         Case{"AirPump_Click", "AirPump", false}, Case{"RopeClick", "Rope", false}}) {
        SCOPED_TRACE(k.routine);
        // The framework's own SetUp has already run, so each pass tears down the scene before it
        // and leaves a fresh one; the last is torn down by the framework. Without this, one
        // routine's tweens and counters would carry over into the next case.
        TearDown();
        SetUp();
        level_open(k.button);
        send(k.routine);
        // Some routines switch the button off within the call and others a frame later; two steps
        // cover both.
        step(2);
        EXPECT_FALSE(button_on(k.button));
        EXPECT_EQ(collider_on(k.button), k.collider_stays);
    }
}

// ColorTray is given a valid value beforehand, so a bad colour that still wrote to it would show.
// The 0 reaches the routine as a call with no number, because send leaves a zero out.
TEST_F(RepairStagesTest, AColourNumberWithoutATrayOrBrushLogsAndChangesNothing) {
    game::GameManager::Instance().ColorTray = 2;
    for (const int i : {0, -1, 5}) {
        SCOPED_TRACE(i);
        const eng::Vec3 bucket = local("BucketHolder/ColorsBucket");
        send("ColorBucket_Click", i);
        step();
        EXPECT_TRUE(eng::log().contains("colour " + std::to_string(i) + " is not one of 1 to 4"));
        run_for(1.0);
        EXPECT_EQ(game::GameManager::Instance().ColorTray, 2);
        EXPECT_FALSE(obj("CandyShop/Masker").active_self());
        for (eng::GameObject* tray : obj("CandyShop/Trays").children()) EXPECT_FALSE(tray->active_self());
        EXPECT_EQ(obj("BrushHolder/Brush").try_get<game::RepairingDrag>(), nullptr);
        EXPECT_EQ(local("BucketHolder/ColorsBucket"), bucket);
    }
}

// Colours count from 1 but trays, bristles and ColorTray from 0, so colour 3 is index 2 and the
// later colour 2 is index 1.
TEST_F(RepairStagesTest, AColourShowsItsTrayAndBrushHandsItOnAndMakesTheBrushDraggable) {
    send("ColorBucket_Click", 3);
    step();
    EXPECT_EQ(game::GameManager::Instance().ColorTray, 2);
    EXPECT_TRUE(obj("CandyShop/Masker").active_self());
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(obj("CandyShop/Trays").child(k).active_self(), k == 2) << k;
        EXPECT_EQ(obj("BrushHolder/Brush").child(k).active_self(), k == 2) << k;
    }
    EXPECT_TRUE(tweening("BucketHolder/ColorsBucket"));
    EXPECT_TRUE(tweening("BrushHolder/Brush"));
    send("ColorBucket_Click", 2);  // a second pot before the shelf has gone
    // The brush is not draggable yet about 0.6 s after the second pot, and is by 0.8. The two pots
    // were sent one frame apart, so by then the second has had its turn as well, and a count of 1
    // shows that they did not each add a drag.
    run_for(0.6);
    EXPECT_EQ(obj("BrushHolder/Brush").try_get<game::RepairingDrag>(), nullptr);
    run_for(0.2);
    EXPECT_EQ(obj("BrushHolder/Brush").get_all<game::RepairingDrag>().size(), 1u) << "draggable once, not twice";
    EXPECT_EQ(obj("BrushHolder/Brush").get_all<game::selectEffect>().size(), 1u);
    EXPECT_EQ(game::GameManager::Instance().ColorTray, 1) << "the last colour chosen is handed on";
    EXPECT_GE(sounds_playing_under("TaskSounds"), 1) << "each pot tapped plays its reward";
}

// A second pot tapped before the shelf has gone changes the colour: the cart shows only the coat
// handed on to the decoration, the brush only its bristles, and the brush keeps its painting tip.
TEST_F(RepairStagesTest, ASecondColourReplacesTheFirstOnTheCartAndTheBrush) {
    // The first colour gets three frames to show its tray and bristles, so the second has
    // something to replace: index 1 must go off and index 0 come on.
    send("ColorBucket_Click", 2);
    step(3);
    send("ColorBucket_Click", 1);
    run_for(1.0);
    EXPECT_EQ(game::GameManager::Instance().ColorTray, 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(obj("CandyShop/Trays").child(k).active_self(), k == 0) << k;
        EXPECT_EQ(obj("BrushHolder/Brush").child(k).active_self(), k == 0) << k;
    }
    // The tip is a child of the brush just like the bristles, so clearing the old colour by hiding
    // all children would take it away too.
    EXPECT_TRUE(obj("BrushHolder/Brush/Tip").active_self());
}

// With c set to 2 the first rope piece makes it 3. That happens 0.4 s after the button goes off,
// while the scale tween is still running, so the piece must get its drag without waiting for the
// pop to end.
TEST_F(RepairStagesTest, TheRopeCloseUpOpensAndItsFirstPieceComesBeforeThePopEnds) {
    level_open("Rope", false);
    controller().c = 2;
    send("RopeClick");
    step();
    EXPECT_FALSE(button_on("Rope"));
    EXPECT_FALSE(collider_on("Rope"));
    EXPECT_FALSE(indicator(5));
    const double began = now();
    run_for(0.1);
    step();
    EXPECT_GT(obj("RopeScene").transform().local_scale().x, 0.0f) << "the close-up pops open";
    ASSERT_NE(step_until([&] { return controller().c == 3; }, 60), -1);
    EXPECT_NEAR(now() - began, 0.4, 1.5 / 60.0);
    EXPECT_TRUE(tweening("RopeScene")) << "the pop is still running";
    EXPECT_NE(obj("RopeScene/YellowD1").try_get<game::RepairingDrag>(), nullptr);
}

// Every tool a stage brings comes to rest inside that stage's close-up: all of the part a finger
// takes it by, and for the brush the bristles that show the colour chosen.
TEST_F(RepairStagesTest, EachToolComesToRestInsideItsStagesCloseUp) {
    struct Case {
        const char* stage;     // the routine that zooms in, sent once its button is open
        const char* then;      // what follows in the close-up: "Adding", a colour, or nothing
        const char* tool;      // its collider must be in view
        const char* coloured;  // a sprite that must be in view too, or ""
    };
    for (const Case k : {Case{"Slide_Click", "", "Fixed", ""},
                         Case{"Slide_Click", "Adding", "SlideTools/Torch", ""},
                         Case{"SeeSaw_Click", "", "SeeSawTools/Hammer", ""},
                         Case{"SandBox_Click", "", "SandTools/Trolly", ""},
                         Case{"CandyShop_Click", "", "AirPump", ""},
                         Case{"CandyShop_Click", "ColorBucket_Click", "BrushHolder/Brush",
                              "BrushHolder/Brush/BristlesPink"}}) {
        SCOPED_TRACE(std::string(k.stage) + " " + k.tool);
        TearDown();
        SetUp();
        // The equipment's name is the part before the underscore: "CandyShop_Click" gives
        // "CandyShop". Each stage in the table needs that underscore, since the search result is
        // used directly as a length.
        const std::string opens(k.stage, std::string_view(k.stage).find('_'));
        level_open(opens);
        if (opens == "SeeSaw") controller().c = 1;  // the slide's two tools came before
        send(k.stage);
        // Long enough for the slowest opening before a second call; the slide's first tool alone
        // takes 1.5 s. The 3 s further down then let the last tool come to rest, so its final
        // place is measured and not a point on the way.
        run_for(2.5);
        if (std::string_view(k.then) == "Adding") send("Adding");  // the placed part brings the torch
        // Colour 1 is the one whose bristles the table names, so the two have to be changed
        // together.
        if (std::string_view(k.then) == "ColorBucket_Click") send(k.then, 1);
        run_for(3.0);

        const eng::Camera& camera = *eng::Camera::main();
        const eng::Vec3 c = camera.transform().position();
        // The view reaches orthographic_size up and down from the camera and half_width to each
        // side: at size 1.7 with the camera at y 0 it spans y from -1.7 to 1.7.
        const eng::Aabb view{{c.x - camera.half_width(), c.y - camera.orthographic_size},
                             {c.x + camera.half_width(), c.y + camera.orthographic_size}};
        // The whole box has to be inside, and touching an edge still counts. Four separate checks
        // let a failure name the side that sticks out.
        auto expect_in_view = [&](const eng::Aabb& box, const std::string& what) {
            EXPECT_GE(box.min.x, view.min.x) << what << " off the left";
            EXPECT_LE(box.max.x, view.max.x) << what << " off the right";
            EXPECT_GE(box.min.y, view.min.y) << what << " off the bottom";
            EXPECT_LE(box.max.y, view.max.y) << what << " off the top";
        };
        ASSERT_TRUE(obj(k.tool).active_in_hierarchy());
        expect_in_view(obj(k.tool).get<eng::BoxCollider>().world_box().bounds(), "its hit area");
        if (*k.coloured) {
            const eng::GameObject& o = obj(k.coloured);
            ASSERT_TRUE(o.active_in_hierarchy());
            const eng::Vec3 at = o.transform().position(), scale = o.transform().lossy_scale();
            const eng::Vec2 size = o.get<eng::Sprite>().local_size();
            // A mirrored sprite has a negative scale; without abs its half size would turn
            // negative and swap the box's min and max. A width of 2 at scale -0.5 gives 0.5 here.
            const eng::Vec2 half{size.x * std::abs(scale.x) / 2, size.y * std::abs(scale.y) / 2};
            expect_in_view({{at.x - half.x, at.y - half.y}, {at.x + half.x, at.y + half.y}}, k.coloured);
        }
    }
}

// A child taps a piece of equipment where it looks broken: the loose board, the flat tyre, the
// torn rope. Whatever stands in front there (a mark waiting for its tool) must not take the tap.
TEST_F(RepairStagesTest, EachPieceOpensFromATapOnWhatLooksBrokenAboutIt) {
    struct Case {
        const char* equipment;
        const char* broken_part;  // where the finger goes
        eng::Vec2 off{};          // from the part's centre
    };
    // These cases use a real tap where the others use send, because the point is which object the
    // finger hits. The seesaw appears four times, since its loose board, its base and two spots on
    // the plank can each be covered by something different.
    for (const Case k : {Case{"Slide", "Crack"}, Case{"SeeSaw", "BrokenHolder/Broken"},
                         Case{"SeeSaw", "SeeSaw/SeeSawTop/Base"}, Case{"SandBox", "SandBox/SandFill"},
                         Case{"CandyShop", "CandyShop/Repairedtyre"}, Case{"Rope", "Rope"},
                         // the plank's right half, under where the hammer will go
                         Case{"SeeSaw", "SeeSaw", {0.4f, 0.5f}}, Case{"SeeSaw", "SeeSaw", {0.8f, 0.8f}}}) {
        SCOPED_TRACE(std::string(k.equipment) + " at " + k.broken_part + " +" + std::to_string(k.off.x) + "," +
                     std::to_string(k.off.y));
        TearDown();
        SetUp();
        level_open(k.equipment);
        // The offset is in world units from the part's centre, so {0.4, 0.5} is that far right and
        // up whatever the part's scale.
        tap(obj(k.broken_part).transform().position() + eng::Vec3{k.off.x, k.off.y, 0});
        EXPECT_FALSE(button_on(k.equipment)) << "the tap did not reach it";
    }
}

}  // namespace
