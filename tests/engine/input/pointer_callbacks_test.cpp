/*
 * Sends pointer and touch events into a level with physics and input installed and checks which
 * callbacks the pressed object receives. A test places boxes, steps so they are in play, queues
 * events at the screen position of world points and steps again so that input takes them. Recorder
 * components on the boxes write what they hear into one shared journal, which is compared as an
 * exact list of lines. Since a held press also writes a drag line per frame, the number of steps
 * between events is part of what each test expects.
 */
#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "input_fixture.hpp"

namespace {

using eng::Vec3;
using physics_test::make_box;
using physics_test::make_camera;
using input_test::press_at;
using physics_test::Recorder;
using input_test::release_at;

class PointerCallbacksTest : public input_test::InputLevelTest {
protected:
    void SetUp() override {
        InputLevelTest::SetUp();
        // The journal is a static that outlives the test, so lines of an earlier test would still
        // be in it.
        Recorder::journal().clear();
        // Needed before any event is sent: the helpers go through Camera::main() to turn a world
        // point into a screen position.
        make_camera(world());
    }
    std::vector<std::string>& journal() { return Recorder::journal(); }
};

TEST_F(PointerCallbacksTest, PressGoesToTheNearestColliderOnly) {
    // Front is nearer the camera (at z -10) than Back; Aside is not under the pointer at all.
    make_box(world(), "Back", {0, 0, 1});
    make_box(world(), "Front", {0.3f, 0, -1});
    make_box(world(), "Aside", {3, 0, -2});
    step();
    // x 0.2 lies within both Back (-0.5 to 0.5) and Front (-0.2 to 0.8), so only depth can decide
    // between them. Aside begins at x 2.5.
    press_at({0.2f, 0, 0});
    step();
    EXPECT_EQ(journal(), std::vector<std::string>{"Front.down"});
    EXPECT_EQ(input().pressed_object(), obj("Front").id());
}

TEST_F(PointerCallbacksTest, DisabledOrHiddenColliderLetsThePressThroughToTheOneBehind) {
    for (const char* how : {"disabled collider", "hidden object", "destroyed collider"}) {
        journal().clear();
        eng::GameObject& back = make_box(world(), "Back", {0, 0, 1});
        eng::GameObject& front = make_box(world(), "Front", {0, 0, -1});
        step();
        if (std::string(how) == "disabled collider") front.get<eng::BoxCollider>().set_enabled(false);
        if (std::string(how) == "hidden object") front.set_active(false);
        if (std::string(how) == "destroyed collider") eng::destroy(front.get<eng::BoxCollider>());
        press_at({0, 0, 0});
        step();
        release_at({0, 0, 0});
        step();
        // The release is taken in the frame right after the press, so no drag line falls between
        // the two.
        EXPECT_EQ(journal(), (std::vector<std::string>{"Back.down", "Back.up"})) << how;
        eng::destroy(back);
        eng::destroy(front);
        // Lets both destructions finish before the next turn makes boxes with the same names at
        // the same places.
        step();
    }
}

TEST_F(PointerCallbacksTest, DragEveryFrameWhileHeldAlsoOffTheCollider) {
    make_box(world(), "Tool", {0, 0, 0});
    step();
    press_at({0, 0, 0});
    step();
    for (float x : {0.2f, 3.0f, 6.0f}) {  // the last two are well off the 1 x 1 box
        input_test::move_to({x, 0, 0});
        step();
    }
    step();  // held without moving
    release_at({6, 0, 0});
    step();
    step();
    // Four drags: one for each of the three moves and one for the frame held still. The frames
    // that take the press and the release add none, and neither does the extra step after the
    // release.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Tool.down", "Tool.drag", "Tool.drag", "Tool.drag", "Tool.drag", "Tool.up"}));
}

TEST_F(PointerCallbacksTest, QuickTapInsideOneFrameIsAPressAndARelease) {
    make_box(world(), "Button", {0, 0, 0});
    step();
    press_at({0, 0, 0});
    release_at({0, 0, 0});
    step();
    step();
    // The journal is read after two steps, so this fixes the order and the absence of a drag, but
    // not in which of the two frames the up is heard.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Button.down", "Button.up"}));
}

TEST_F(PointerCallbacksTest, EveryComponentOfTheObjectHearsUntilItIsGone) {
    eng::GameObject& tool = make_box(world(), "Tool", {0, 0, 0});
    // make_box has already added one Recorder, so the object now has two and one event should
    // write two identical lines.
    Recorder& second = tool.add<Recorder>();
    Recorder& first = *tool.get_all<Recorder>()[0];
    step();
    press_at({0, 0, 0});
    step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"Tool.down", "Tool.down"}));

    journal().clear();
    second.set_enabled(false);
    step();
    EXPECT_EQ(journal(), std::vector<std::string>{"Tool.drag"}) << "a disabled component hears nothing";

    journal().clear();
    second.set_enabled(true);
    eng::destroy(first);
    eng::destroy(tool.get<eng::BoxCollider>());  // the press does not hang on its collider
    step();
    step();
    // Only the second Recorder is left, so two held frames give one drag each.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Tool.drag", "Tool.drag"}));

    journal().clear();
    eng::destroy(second);
    step();  // marked for destruction: no drag, and gone at the end of this frame
    release_at({0, 0, 0});
    step();
    EXPECT_TRUE(journal().empty()) << "the release finds nobody left and does no harm";
    EXPECT_FALSE(input().pressed_object());
}

TEST_F(PointerCallbacksTest, HiddenObjectGetsNothingWhileHidden) {
    eng::GameObject& tool = make_box(world(), "Tool", {0, 0, 0});
    step();
    press_at({0, 0, 0});
    step();
    tool.set_active(false);
    // Two held frames that would write two drags if the object were shown. The release below is
    // also sent while it is hidden, so the up must be missing as well.
    step(2);
    release_at({0, 0, 0});
    step();
    EXPECT_EQ(journal(), std::vector<std::string>{"Tool.down"});
}

TEST_F(PointerCallbacksTest, DestroyedPressedObjectIsForgotten) {
    eng::GameObject& tool = make_box(world(), "Tool", {0, 0, 0});
    step();
    press_at({0, 0, 0});
    step();
    eng::destroy(tool);
    step();
    // Checked before the release is sent, so it is the destruction and not the lift that empties
    // the pressed object.
    EXPECT_FALSE(input().pressed_object());
    release_at({0, 0, 0});
    step();
    EXPECT_EQ(journal(), std::vector<std::string>{"Tool.down"});
}

TEST_F(PointerCallbacksTest, WithMultiTouchOffASecondFingerPressesNothing) {
    engine().screen().multi_touch = false;
    make_box(world(), "Left", {-3, 0, 0});
    make_box(world(), "Right", {3, 0, 0});
    step();
    input_test::send(eng::InputEvent::Type::TouchBegan, {-3, 0, 0}, 1);
    step();
    input_test::send(eng::InputEvent::Type::TouchBegan, {3, 0, 0}, 2);
    step();
    input_test::send(eng::InputEvent::Type::TouchEnded, {3, 0, 0}, 2);
    step();
    input_test::send(eng::InputEvent::Type::TouchEnded, {-3, 0, 0}, 1);
    step();
    // The two drags come from the frames in which finger 2 lands and lifts, while finger 1 is
    // still down on Left. They also show that the lift of finger 2 does not let go of what finger
    // 1 holds.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Left.down", "Left.drag", "Left.drag", "Left.up"}));
}

// A call or the home key while a finger is down: the lift may never reach the game. Whatever
// was held is let go as the app goes away, and the first touch after it presses as usual; a
// lift that does arrive late changes nothing.
TEST_F(PointerCallbacksTest, GoingToTheBackgroundLetsGoOfWhatIsHeld) {
    using T = eng::InputEvent::Type;
    // The pointer in first presses Left before the app goes away and the one in second presses
    // Right after it is back. late_lift says whether the up event of first still arrives in
    // between.
    struct Way {
        const char* name;
        T down, up;
        std::int64_t first, second;  // fingers; -1 the mouse
        bool late_lift;
    };
    for (const Way w : {Way{"finger, its lift lost", T::TouchBegan, T::TouchEnded, 1, 2, false},
                        Way{"finger, its lift late", T::TouchBegan, T::TouchEnded, 1, 2, true},
                        Way{"mouse", T::PointerDown, T::PointerUp, -1, -1, false}}) {
        SCOPED_TRACE(w.name);
        // Rebuilds the level by hand so that no box, held finger or journal line passes from one
        // case to the next. The test framework's own TearDown then closes the level of the last
        // case.
        TearDown();
        SetUp();
        engine().screen().multi_touch = false;
        make_box(world(), "Left", {-3, 0, 0});
        make_box(world(), "Right", {3, 0, 0});
        step();
        input_test::send(w.down, {-3, 0, 0}, w.first);
        step();
        // No step runs between going away and coming back, so the up must not depend on a frame
        // being run while paused.
        engine().set_paused(true);
        engine().set_paused(false);
        step();
        EXPECT_EQ(journal(), (std::vector<std::string>{"Left.down", "Left.up"})) << "let go as the app went away";
        EXPECT_FALSE(input().pointer_held());

        // The late lift gets a frame of its own before the next press. It must not write a second
        // Left.up.
        if (w.late_lift) input_test::send(w.up, {-3, 0, 0}, w.first);
        step();
        input_test::send(w.down, {3, 0, 0}, w.second);
        step();
        input_test::send(w.up, {3, 0, 0}, w.second);
        step();
        EXPECT_EQ(journal(), (std::vector<std::string>{"Left.down", "Left.up", "Right.down", "Right.up"}));
    }
}

TEST_F(PointerCallbacksTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    eng::GameObject& tool = make_box(world(), "Tool", {0, 0, 0});
    // A Recorder writes its line before it does the lookup that fails, so the failing component
    // still accounts for one of the two Tool.down lines below.
    tool.get<Recorder>().throw_on_down = true;
    tool.add<Recorder>();
    step();
    press_at({0, 0, 0});
    step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"Tool.down", "Tool.down"}));
    EXPECT_TRUE(eng::log().contains("on_pointer_down on \"Tool\""));
    EXPECT_TRUE(eng::log().contains("NoSuchThing"));
}

TEST_F(PointerCallbacksTest, WorldPointRoundTripsAtAnyCameraAndWindow) {
    struct Case {
        Vec3 camera;
        float size;
        eng::Viewport viewport;
    };
    const Case cases[] = {
        {{0, 0, -10}, 5, {0, 0, 1200, 800}},
        {{2.09f, 0.81f, -10}, 1.7f, {0, 0, 1200, 800}},
        {{-0.73f, 0.93f, -10}, 2.03f, {0, 0, 1200, 800}},
        {{-3, 4, -5}, 3.2f, eng::Viewport::letterbox(2400, 1080, 1.5f)},  // a wide phone: bars left and right
        {{1, -1, -10}, 5, eng::Viewport::letterbox(1024, 768, 1.5f)},     // a tablet: bars top and bottom
    };
    eng::GameObject& cam = obj("Main Camera");
    for (const Case& c : cases) {
        cam.transform().set_position(c.camera);
        cam.get<eng::Camera>().orthographic_size = c.size;
        // Camera and viewport must both be set before move_to, which works out the screen position
        // at once; the step then has to turn it back with the same settings.
        engine().screen().viewport = c.viewport;
        // Points on the picture: beyond it the pointer is held at its edge.
        const float w = c.size * 1.5f, h = c.size;
        // The picture is h = size high and w = 1.5 * size wide on each side of the camera. For
        // size 5 the last point is 7.425 to the right and 4.95 below, just inside the corner.
        for (Vec3 p : {Vec3{c.camera.x, c.camera.y, 0}, Vec3{c.camera.x + 0.25f * w, c.camera.y - 0.1f * h, 0},
                       Vec3{c.camera.x - 0.8f * w, c.camera.y + 0.3f * h, 0}, Vec3{c.camera.x + 0.99f * w, c.camera.y - 0.99f * h, 0}}) {
            input_test::move_to(p);
            step();
            const Vec3 back = eng::pointer_world_point();
            EXPECT_NEAR(back.x, p.x, 1e-3f) << c.size;
            EXPECT_NEAR(back.y, p.y, 1e-3f) << c.size;
            EXPECT_EQ(back.z, 0.0f);
        }
    }
    // And a known spot: the middle of the letterboxed picture is the camera's own x and y.
    input().queue({eng::InputEvent::Type::PointerMove, {1200, 540}, -1});
    // The camera still stands at (1, -1) from the last case. At 1.5 to 1 a height of 1080 gives a
    // picture 1620 wide with bars of 390 left and right, so its middle is (1200, 540). The event
    // holds a screen position, so the viewport only has to be right by the time of the step.
    engine().screen().viewport = eng::Viewport::letterbox(2400, 1080, 1.5f);
    step();
    EXPECT_NEAR(eng::pointer_world_point().x, 1, 1e-4f);
    EXPECT_NEAR(eng::pointer_world_point().y, -1, 1e-4f);
}

TEST_F(PointerCallbacksTest, WorldPointWithoutACameraIsAMissingObject) {
    eng::destroy(obj("Main Camera"));
    step();
    // The step above has completed the destruction, so no main camera is left to find.
    EXPECT_THROW((void)eng::pointer_world_point(), eng::MissingError);
}

}  // namespace
