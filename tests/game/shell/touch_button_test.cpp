/*
 * Drives a TouchButton with queued pointer and touch events and counted frames, then compares what
 * its target was called with, the events it raised, and its sprite, scale and sound. build() loads
 * the usual scene and subscribes to the events; a test that compares the journal clears it next,
 * then queues input, which the following step takes up. An ordinary step is 1/60 s, so the 0.05 s
 * scaling needs three frames after the one that sees the press or release, which is why step(4)
 * recurs. The table tests call fresh() before build(), so no case inherits the state of the one
 * before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/overlay_ui.hpp"
#include "game/shell/touch_button.hpp"
#include "support/engine_fixture.hpp"
#include "support/pointer.hpp"
#include "support/probe.hpp"

namespace {

using game::TouchButton;
using testing_support::move_to;
using testing_support::press_at;
using testing_support::release_at;
using testing_support::Probe;

// kOn is the button's centre. Its sprite is 2 x 1 units and the object's scale 2 x 1.5, so it
// covers x from -2 to 2 and y from -0.75 to 0.75, which leaves kOff well outside.
constexpr eng::Vec3 kOn{0, 0, 0};
constexpr eng::Vec3 kOff{5, 3, 0};

// Sprite ids in the button's collection.
constexpr int kUp = 0, kDown = 1, kPressed = 2;

// The parts of the scene that tests vary; the defaults give a button with both handlers and the
// press animation on.
struct ButtonSetup {
    std::string target = "Target";
    std::string touch_down = "Ping";
    std::string touch_up = "Take";
    int object_number = 0;
    // The factor the button grows by while held. At 1.0 there is no scaling to wait for, and the
    // handlers are called in the press and release frames themselves.
    float target_scale = 1.1f;
    std::string extra_objects;  // more objects, each with a leading comma
};

// Splices the setup into raw JSON. Strings go in unescaped, so they must hold no quotes or
// backslashes. extra_objects follows the Button object directly, which is why it has to bring its
// own leading comma; left empty, the list still ends correctly.
std::string scene(const ButtonSetup& s) {
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Target", "components": [{"type": "Probe", "label": "t"}]},
      {"name": "Label", "components": [{"type": "Text", "text": ""}]},
      {"name": "BgSound", "components": [{"type": "AudioSource", "clip": "bg_music", "loop": true}]},
      {"name": "TouchSound", "components": [{"type": "AudioSource", "clip": "touch"}]},
      {"name": "Panel", "components": [{"type": "ShellTestPanel", "label": "Label", "hideButton": "Button"}]},
      {"name": "Button", "scale": [2, 1.5, 1], "components": [
        {"type": "Sprite", "sprite": "common/button",
         "collection": ["common/button", "common/button_down", "common/button_pressed"]},
        {"type": "TouchButton", "targetObject": ")" + s.target + R"(", "TouchDown": ")" +
           s.touch_down + R"(", "TouchUp": ")" + s.touch_up + R"(", "ObjectNumber": )" +
           std::to_string(s.object_number) + R"(, "targetScale": )" + std::to_string(s.target_scale) + R"(,
         "buttonDownSprite": "common/button_down", "buttonUpSprite": "common/button",
         "buttonPressedSprite": "common/button_pressed",
         "buttonDownSound": "button_down", "buttonUpSound": "button_up", "buttonPressedSound": "click"}
      ]})" + s.extra_objects +
           "]}";
}

class TouchButtonTest : public testing_support::EngineTest {
protected:
    // A new engine for the next case of a table.
    void fresh() {
        // gtest runs these only once around a whole test, so a table has to call them by hand
        // between cases. The events list and the counter live in the fixture rather than the
        // engine and need clearing as well.
        TearDown();
        SetUp();
        events.clear();
        auto_fires = 0;
    }
    // Subscribes only after the first step, once the button has started. Auto-fire is counted
    // apart from the other events because it comes every held frame and would bury their order in
    // the list.
    void build(const ButtonSetup& s = {}) {
        load_json(scene(s));
        step();  // components start: the button gets its collider and audio source
        button().ButtonDownEvent.subscribe([this](TouchButton&) { events.push_back("down"); });
        button().ButtonUpEvent.subscribe([this](TouchButton&) { events.push_back("up"); });
        button().ButtonPressedEvent.subscribe([this](TouchButton&) { events.push_back("pressed"); });
        button().ButtonAutoFireEvent.subscribe([this](TouchButton&) { ++auto_fires; });
    }
    // Looked up by name on every call, so it still finds the right button after fresh() has
    // replaced the engine.
    TouchButton& button() { return obj("Button").get<TouchButton>(); }
    int shown_sprite() { return obj("Button").get<eng::Sprite>().sprite_id(); }
    // The scene gives the button an x scale of 2, so dividing by 2 yields the factor on top of it:
    // a local x of 2.2 reads as 1.1.
    float scale_factor() { return obj("Button").transform().local_scale().x / 2.0f; }
    bool button_sounding() { return obj("Button").get<eng::AudioSource>().is_playing(); }
    const std::vector<std::string>& calls() { return Probe::journal(); }
    // Steps until the journal grows; returns the frames that took, or -1 after `limit`.
    int frames_until_call(int limit = 120) {
        // Only growth of the journal counts, so clear it before the call, not during it. The first
        // step counts as frame 1.
        const std::size_t before = calls().size();
        for (int i = 1; i <= limit; ++i) {
            step();
            if (calls().size() > before) return i;
        }
        return -1;
    }

    std::vector<std::string> events;
    int auto_fires = 0;
};

// The journal without the Probe's own lifecycle lines, so that a comparison sees just the calls
// made by the button.
std::vector<std::string> handler_calls() {
    std::vector<std::string> out;
    for (const auto& line : Probe::journal())
        if (line != "t.awake" && line != "t.enable" && line != "t.start") out.push_back(line);
    return out;
}

TEST_F(TouchButtonTest, TapCallsTouchDownAfterTheScaleUpAndTouchUpAfterTheScaleDown) {
    build();
    // Drops what loading and the first step wrote, so the exact comparisons below start from an
    // empty journal.
    Probe::journal().clear();
    press_at(kOn);
    step();  // the press frame: the scale-up begins at factor 1
    EXPECT_TRUE(button().buttonDown);
    EXPECT_FLOAT_EQ(scale_factor(), 1.0f);
    // Two frames after the press frame make 0.033 s, short of 0.05 s, so the scale must lie
    // strictly between its two ends.
    step(2);
    EXPECT_TRUE(calls().empty()) << "TouchDown must wait for the 0.05 s scale-up";
    EXPECT_GT(scale_factor(), 1.0f);
    EXPECT_LT(scale_factor(), 1.1f);
    step();  // three frames of 1/60 s: the scale-up is done
    EXPECT_EQ(calls(), std::vector<std::string>{"t.Ping"});
    EXPECT_FLOAT_EQ(scale_factor(), 1.1f);
    EXPECT_EQ(shown_sprite(), kDown);
    EXPECT_TRUE(button_sounding());
    EXPECT_EQ(events, std::vector<std::string>{"down"});

    step(5);  // held: nothing more is called, auto-fire every frame
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_GE(auto_fires, 5);

    release_at(kOn);
    EXPECT_EQ(frames_until_call(), 4) << "the release frame begins the 0.05 s scale-down";
    EXPECT_EQ(calls(), (std::vector<std::string>{"t.Ping", "t.Take(0)"}));
    EXPECT_FLOAT_EQ(scale_factor(), 1.0f);
    EXPECT_EQ(shown_sprite(), kPressed);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "pressed"}));

    // The pressed picture stays for 0.3 s of real time (18 frames), then the up picture.
    step(17);
    // 17 frames are about 0.283 s, just short of the wait; one more makes 0.3 s. Until then
    // buttonDown stays true, although the finger left long ago.
    EXPECT_EQ(shown_sprite(), kPressed);
    EXPECT_TRUE(button().buttonDown);
    step();
    EXPECT_EQ(shown_sprite(), kUp);
    EXPECT_FALSE(button().buttonDown);
    EXPECT_EQ(calls().size(), 2u);
}

// A pulse on the button's own object, as the menu gives Play: the press look must beat it.
TEST_F(TouchButtonTest, PressScaleWinsOverAPulseWhileHeldAndThePulseGoesOnAfter) {
    build();
    // 2.1 and 1.575 are the button's 2 and 1.5 times 1.05, so the pulse swings scale_factor
    // between 1 and 1.05, with the elastic ease overshooting the upper end.
    eng::tween::scale_to(obj("Button"), {.to = {.x = 2.1f, .y = 1.575f}, .time = 0.5f, .ease = "easeOutElastic",
                                         .loop = eng::Loop::PingPong});
    run_for(0.2);  // mid-swing
    const float rest = scale_factor();
    // If the pulse stood at 1 here, a press scaled from the original size would look the same as
    // one scaled from the current size.
    ASSERT_GT(rest, 1.0f);
    press_at(kOn);
    step(4);
    for (int frame = 1; frame <= 6; ++frame) {
        step();
        // Checked over several frames because the pulse keeps running: if it wrote the scale last,
        // the value would drift from one frame to the next.
        EXPECT_NEAR(scale_factor(), rest * 1.1f, 1e-5f) << "held frame " << frame;
    }
    release_at(kOn);
    step(4);
    EXPECT_NEAR(scale_factor(), rest, 0.02f) << "back to where the press began";
    float smallest = 10, largest = 0;
    // 90 frames are 1.5 s, longer than one full swing there and back (2 x 0.5 s), so both ends are
    // met wherever the pulse resumes.
    for (int frame = 0; frame < 90; ++frame) {
        step();
        smallest = std::min(smallest, scale_factor());
        largest = std::max(largest, scale_factor());
    }
    EXPECT_NEAR(smallest, 1.0f, 0.01f) << "the pulse runs on over its whole range";
    EXPECT_GE(largest, 1.05f);
}

TEST_F(TouchButtonTest, PressedWaitCountsRealTimeNotTheCappedGameClock) {
    build();
    press_at(kOn);
    step(4);
    release_at(kOn);
    step(4);
    ASSERT_EQ(shown_sprite(), kPressed);
    // Long frames: game time is capped at 0.1 s a frame, real time is not.
    engine().frame(0.25);
    // The first long frame brings real time to 0.25 s, still under the 0.3 s wait, so a change of
    // picture here would be too early.
    EXPECT_EQ(shown_sprite(), kPressed);
    engine().frame(0.1);
    EXPECT_EQ(shown_sprite(), kUp) << "0.35 s of real time have passed, only 0.2 s of game time";
}

TEST_F(TouchButtonTest, SlideOffAndBackOnPlaysTheDownSoundAgainWithoutASecondTouchDown) {
    build();
    Probe::journal().clear();
    press_at(kOn);
    step(4);
    ASSERT_EQ(calls(), std::vector<std::string>{"t.Ping"});

    move_to(kOff);
    step(4);  // seen off the button, then 0.05 s back to the default scale
    EXPECT_FLOAT_EQ(scale_factor(), 1.0f);
    EXPECT_EQ(shown_sprite(), kUp);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(button().buttonDown) << "with the animation on, sliding off frees the button";
    const int fired_while_on = auto_fires;
    // The wait matters for the check further down: were the up sound still playing,
    // button_sounding() would be true on the way back whether or not the down sound had started.
    run_for(0.3);  // the up sound dies away
    EXPECT_FALSE(button_sounding());
    EXPECT_EQ(auto_fires, fired_while_on) << "no auto-fire while the finger is off";

    move_to(kOn);
    step(4);
    EXPECT_TRUE(button_sounding()) << "the down sound plays again on the way back";
    EXPECT_EQ(shown_sprite(), kDown);
    EXPECT_FLOAT_EQ(scale_factor(), 1.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "down"}));
    EXPECT_EQ(calls(), std::vector<std::string>{"t.Ping"}) << "TouchDown belongs to the press alone";

    release_at(kOn);
    step(4);
    EXPECT_EQ(calls(), (std::vector<std::string>{"t.Ping", "t.Take(0)"}));
}

TEST_F(TouchButtonTest, ReleaseOffTheButtonEndsWithoutTouchUp) {
    build();
    Probe::journal().clear();
    press_at(kOn);
    step(4);
    move_to(kOff);
    step(4);
    release_at(kOff);
    // Far longer than the scale-down and the pressed wait together, so a TouchUp that came late
    // would show as well. The event list likewise ends at "up", with no "pressed".
    run_for(1.0);
    EXPECT_EQ(calls(), std::vector<std::string>{"t.Ping"});
    EXPECT_EQ(shown_sprite(), kUp);
    EXPECT_FLOAT_EQ(scale_factor(), 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(button().buttonDown);

    press_at(kOn);  // and the button takes the next press
    step(4);
    EXPECT_EQ(calls(), (std::vector<std::string>{"t.Ping", "t.Ping"}));
}

// A box of its own, half over the button's right side, at depth z (the camera is at -10).
std::string cover_at(float z) {
    // The cover spans x from 0.5 to 1.5 and is taller than the button. The camera looks from z =
    // -10 towards larger z, so a smaller z is nearer: -1 lies in front of the button at 0, and 1
    // behind it.
    return R"(, {"name": "Cover", "position": [1, 0, )" + std::to_string(z) +
           R"(], "components": [{"type": "BoxCollider", "size": [1, 2, 0.2]}]})";
}

TEST_F(TouchButtonTest, OnlyAColliderInFrontBlocksThePress) {
    struct Case {
        const char* what;
        std::string extra;
        bool pressed;
    };
    const std::vector<Case> cases = {
        {"nothing over it", "", true},
        {"a collider behind", cover_at(1.0f), true},
        {"a collider in front", cover_at(-1.0f), false},
        {"a collider level with it", cover_at(0.0f), true},
    };
    for (const Case& c : cases) {
        fresh();
        build({.extra_objects = c.extra});
        Probe::journal().clear();
        // The middle of the cover, which is also within the button's right half, so depth alone
        // decides who gets the press.
        press_at({1, 0, 0});
        step(4);
        EXPECT_EQ(handler_calls().size(), c.pressed ? 1u : 0u) << c.what;
        EXPECT_EQ(button().buttonDown, c.pressed) << c.what;
    }
}

TEST_F(TouchButtonTest, OnceHeldSlidingUnderAColliderInFrontStillCounts) {
    build({.extra_objects = cover_at(-1.0f)});
    Probe::journal().clear();
    press_at({-1, 0, 0});  // the uncovered half
    step(4);
    move_to({1, 0, 0});  // under the cover
    // Six frames are more than a slide off the button needs to show (four), so an "up" in the list
    // would mean the cover had counted as leaving it.
    step(6);
    EXPECT_EQ(events, std::vector<std::string>{"down"});
    release_at({1, 0, 0});
    step(4);
    EXPECT_EQ(handler_calls(), (std::vector<std::string>{"t.Ping", "t.Take(0)"}));
}

TEST_F(TouchButtonTest, HandlerThatHidesItsOwnButtonSkipsThePressedWait) {
    // The empty TouchDown name means nothing is called on the press, so the panel is first reached
    // by the TouchUp that hides the button.
    build({.target = "Panel", .touch_down = "", .touch_up = "HideMe"});
    press_at(kOn);
    step(4);
    release_at(kOn);
    step(4);  // TouchUp: the panel hides the button
    EXPECT_FALSE(obj("Button").active_self());
    EXPECT_EQ(shown_sprite(), kUp) << "no 0.3 s wait: the up picture at once";
    EXPECT_FALSE(button().buttonDown);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "pressed"}));

    run_for(1.6);  // the panel shows it again
    ASSERT_TRUE(obj("Button").active_in_hierarchy());
    press_at(kOn);
    step(4);
    EXPECT_TRUE(button().buttonDown);
    // The three events of the first press and a new "down": the button works again after being
    // hidden in the middle of its own handler.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(TouchButtonTest, ObjectNumberIsPassedOnlyWhenItIsNotZero) {
    struct Case {
        int number;
        const char* handler;
        const char* expected;
    };
    // Take(int) gets the number (0 when called without one); Ping() drops it.
    for (const Case& c : std::vector<Case>{{2, "Take", "t.Take(2)"},
                                           {-7, "Take", "t.Take(-7)"},
                                           {0, "Take", "t.Take(0)"},
                                           {2, "Ping", "t.Ping"}}) {
        fresh();
        // Without scaling, TouchUp comes in the release frame and one step is enough; without a
        // TouchDown, the journal holds a single call to compare.
        build({.touch_down = "", .touch_up = c.handler, .object_number = c.number, .target_scale = 1.0f});
        Probe::journal().clear();
        press_at(kOn);
        step();
        release_at(kOn);
        step();
        EXPECT_EQ(handler_calls(), std::vector<std::string>{c.expected}) << c.number << " " << c.handler;
    }
}

TEST_F(TouchButtonTest, HandlerThatIsARoutineRunsOnAfterThePress) {
    build({.touch_down = "", .touch_up = "Slow"});
    Probe::journal().clear();
    press_at(kOn);
    step(4);
    release_at(kOn);
    step(4);
    EXPECT_EQ(calls(), std::vector<std::string>{"t.Slow.begin"});
    // 0.4 s outlasts the 0.3 s pressed wait, so the button must be free by now. The routine goes
    // on by itself and has to have written its end line by 0.55 s.
    run_for(0.4);
    EXPECT_FALSE(button().buttonDown) << "the button is done with its press";
    run_for(0.15);
    EXPECT_EQ(calls(), (std::vector<std::string>{"t.Slow.begin", "t.Slow.end"}));
}

TEST_F(TouchButtonTest, TargetScaleOneCallsTheHandlersInThePressAndReleaseFrames) {
    build({.target_scale = 1.0f});
    Probe::journal().clear();
    press_at(kOn);
    step();
    EXPECT_EQ(calls(), std::vector<std::string>{"t.Ping"});
    EXPECT_EQ(shown_sprite(), kDown);
    EXPECT_TRUE(button_sounding());
    release_at(kOn);
    step();
    EXPECT_EQ(calls(), (std::vector<std::string>{"t.Ping", "t.Take(0)"}));
    EXPECT_FLOAT_EQ(scale_factor(), 1.0f);
}

TEST_F(TouchButtonTest, QuickTapWithinOneFrameStillCompletes) {
    build();
    Probe::journal().clear();
    press_at(kOn);
    release_at(kOn);
    // Press and release are both queued before the first step. Ten frames leave room for the
    // scale-up and the scale-down to play one after the other, three frames each.
    step(10);
    EXPECT_EQ(calls(), (std::vector<std::string>{"t.Ping", "t.Take(0)"}));
}

TEST_F(TouchButtonTest, DisabledButtonTakesNoPressAndEnablingClearsButtonDown) {
    build();
    button().set_enabled(false);
    Probe::journal().clear();
    press_at(kOn);
    step(6);
    release_at(kOn);
    step(6);
    EXPECT_TRUE(calls().empty());

    button().buttonDown = true;  // as left by a press that a hide cut short
    button().set_enabled(true);
    EXPECT_FALSE(button().buttonDown);
    press_at(kOn);
    step(4);
    EXPECT_EQ(calls(), std::vector<std::string>{"t.Ping"});
}

// Two ways of switching off, one at the component and one at the whole object, must end a held
// press alike: no TouchUp, the scale put back, and the button ready again once it is switched on.
TEST_F(TouchButtonTest, SwitchedOffWhileHeldTheReleaseCallsNoTouchUp) {
    struct Case {
        const char* what;
        // Plain function pointers are enough because the lambdas capture nothing; the object is
        // passed in, since fresh() replaces it for each case.
        void (*off)(eng::GameObject&);
        void (*on)(eng::GameObject&);
    };
    const Case cases[] = {
        {"disabled", [](eng::GameObject& b) { b.get<TouchButton>().set_enabled(false); },
         [](eng::GameObject& b) { b.get<TouchButton>().set_enabled(true); }},
        {"hidden", [](eng::GameObject& b) { b.set_active(false); }, [](eng::GameObject& b) { b.set_active(true); }},
    };
    for (const Case& c : cases) {
        fresh();
        build();
        Probe::journal().clear();
        press_at(kOn);
        step(6);
        ASSERT_EQ(calls(), std::vector<std::string>{"t.Ping"}) << c.what;
        c.off(obj("Button"));
        step(3);
        release_at(kOn);
        run_for(1.0);
        EXPECT_EQ(calls(), std::vector<std::string>{"t.Ping"}) << c.what << ": no TouchUp";
        EXPECT_FLOAT_EQ(scale_factor(), 1.0f) << c.what;

        c.on(obj("Button"));
        step();
        EXPECT_FALSE(button().buttonDown) << c.what;
        press_at(kOn);
        step(4);
        // Had the first press left its scale behind, the second would have started from 1.1 and
        // ended at 1.1 x 1.1 = 1.21.
        EXPECT_FLOAT_EQ(scale_factor(), 1.1f) << c.what << ": the next press starts from the old scale";
        release_at(kOn);
        step(4);
        EXPECT_EQ(calls(), (std::vector<std::string>{"t.Ping", "t.Ping", "t.Take(0)"})) << c.what;
    }
}

TEST_F(TouchButtonTest, UnknownHandlerIsLoggedAndTheTapGoesOn) {
    build({.touch_down = "NoSuchMethod"});
    Probe::journal().clear();
    press_at(kOn);
    step(4);
    release_at(kOn);
    step(4);
    EXPECT_TRUE(eng::log().contains("\"Target\" has no method \"NoSuchMethod\""));
    // The missing TouchDown costs only its own call; the release still reaches TouchUp.
    EXPECT_EQ(calls(), std::vector<std::string>{"t.Take(0)"});
}

TEST_F(TouchButtonTest, FingerPressIsFollowedByItsOwnTouch) {
    build();
    engine().screen().multi_touch = true;
    Probe::journal().clear();
    // Both events carry finger id 7, which ties the release to this press; the pointer events
    // further down carry -1 instead.
    testing_support::queue_at(eng::InputEvent::Type::TouchBegan, kOn, 7);
    step(4);
    EXPECT_EQ(calls(), std::vector<std::string>{"t.Ping"});
    testing_support::queue_at(eng::InputEvent::Type::TouchEnded, kOn, 7);
    step(4);
    EXPECT_EQ(calls(), (std::vector<std::string>{"t.Ping", "t.Take(0)"}));
}

// Sliding off frees `buttonDown` while the press routine still tracks its finger; a second press
// then must wait for that routine instead of running beside it.
TEST_F(TouchButtonTest, OnePressAtATimeEvenAfterASlideOffFreedTheButton) {
    using T = eng::InputEvent::Type;
    struct Act {
        T type;
        eng::Vec3 at;
        std::int64_t finger;
        // With 0, the event shares a frame with whatever is queued or stepped next, as when both
        // fingers lift together.
        int frames;  // stepped after the event
    };
    struct Case {
        const char* what;
        bool multi_touch;
        std::vector<Act> acts;
    };
    // In the first case finger 8 lands while finger 7 is off the button but still followed. In the
    // second, the new tap comes 5 frames after the release, inside the 18-frame pressed wait that
    // began on the fourth, and ends before that wait does. Either way the second press is over
    // before the first is done, and so it calls nothing.
    const Case cases[] = {
        {"a second finger while the first is off the button", true,
         {{T::TouchBegan, kOn, 7, 4},
          {T::TouchMoved, kOff, 7, 4},
          {T::TouchBegan, kOn, 8, 4},
          {T::TouchMoved, kOn, 7, 4},
          {T::TouchEnded, kOn, 7, 0},
          {T::TouchEnded, kOn, 8, 0}}},
        {"a new tap in the pressed wait after sliding off and back", false,
         {{T::PointerDown, kOn, -1, 4},
          {T::PointerMove, kOff, -1, 4},
          {T::PointerMove, kOn, -1, 4},
          {T::PointerUp, kOn, -1, 5},
          {T::PointerDown, kOn, -1, 6},
          {T::PointerUp, kOn, -1, 0}}},
    };
    for (const Case& c : cases) {
        fresh();
        build();
        engine().screen().multi_touch = c.multi_touch;
        Probe::journal().clear();
        for (const Act& a : c.acts) {
            testing_support::queue_at(a.type, a.at, a.finger);
            step(a.frames);
        }
        run_for(1.0);
        EXPECT_EQ(calls(), (std::vector<std::string>{"t.Ping", "t.Take(0)"})) << c.what;
        EXPECT_EQ(shown_sprite(), kUp) << c.what;
        EXPECT_FALSE(button().buttonDown) << c.what;

        press_at(kOn);  // and once that press is over, the button takes the next one
        step(4);
        release_at(kOn);
        step(4);
        // Two calls from the first press and two from this one; a smaller count would mean the
        // button was still waiting on the old press.
        EXPECT_EQ(calls().size(), 4u) << c.what;
    }
}

TEST_F(TouchButtonTest, StartFillsCameraSpriteIdsColliderAndAudioSource) {
    load_json(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera"}]},
      {"name": "Rig", "position": [0, 0, -10], "components": [{"type": "Camera"}], "children": [
        {"name": "Inner", "position": [0, 0, 10], "components": [
          {"type": "Sprite", "sprite": "common/button", "collection": ["common/button", "common/button_down"]},
          {"type": "TouchButton", "buttonDownSprite": "common/button_down", "buttonPressedSprite": "missing",
           "buttonUpSound": "button_up"}]}]},
      {"name": "Plain", "components": [{"type": "TouchButton"}]}
    ]})");
    step();
    auto& inner = obj("Rig/Inner").get<TouchButton>();
    EXPECT_EQ(inner.viewCamera.get(), &obj("Rig")) << "a camera up the tree comes before the main one";
    // Ids are places in the sprite's collection, so "common/button_down" is 1. The other two give
    // -1 for different reasons: no up sprite is named at all, and "missing" is not in the
    // collection.
    EXPECT_EQ(inner.buttonDownSpriteId, 1);
    EXPECT_EQ(inner.buttonUpSpriteId, -1);
    EXPECT_EQ(inner.buttonPressedSpriteId, -1);
    const auto& box = obj("Rig/Inner").get<eng::BoxCollider>();
    EXPECT_FLOAT_EQ(box.size.x, 2.0f) << "sized to the 200 x 100 px sprite";
    EXPECT_FLOAT_EQ(box.size.y, 1.0f);
    EXPECT_FLOAT_EQ(box.size.z, 0.2f);
    ASSERT_NE(obj("Rig/Inner").try_get<eng::AudioSource>(), nullptr);
    // The source is added only to play the button's sounds on demand, so it must not start by
    // itself.
    EXPECT_FALSE(obj("Rig/Inner").get<eng::AudioSource>().play_on_awake);

    auto& plain = obj("Plain").get<TouchButton>();
    EXPECT_EQ(plain.viewCamera.get(), &obj("Main Camera"));
    EXPECT_EQ(plain.sprite_component(), nullptr);
    EXPECT_EQ(plain.buttonDownSpriteId, -1);
    EXPECT_EQ(obj("Plain").try_get<eng::AudioSource>(), nullptr) << "no sounds set, no source added";
    // The collider is added even without a sprite to take its size from.
    EXPECT_NE(obj("Plain").try_get<eng::BoxCollider>(), nullptr);
}

}  // namespace

namespace {

// The parental gate's keys lie over the privacy panel's buttons: the last key closes the gate in
// the press's callbacks, and the button it uncovers must not take that press as well.
TEST_F(TouchButtonTest, APressAnOverlayTookDoesNotReachTheButtonItUncovers) {
    build();
    eng::GameObject& overlay = world().create("Overlay");
    int overlay_presses = 0;
    // The callback runs during the press and hides the key at once, reaching it as the overlay's
    // first child. From then on nothing lies over the button although the finger is still down,
    // which is the situation under test.
    const eng::ObjectId key = eng::ui::make_tap_target(overlay, "Key", [&] {
        ++overlay_presses;
        eng::ui::place_tap_target(world().get(overlay.id())->child(0).id(), false, {}, eng::ui::Layer::GateButtons);
    });
    // The rectangle takes in the middle of the view, where kOn falls, so the key lies right over
    // the button.
    eng::ui::place_tap_target(key, true, {0.4f, 0.4f, 0.6f, 0.6f}, eng::ui::Layer::GateButtons);
    Probe::journal().clear();

    press_at(kOn);
    // Ten held frames are more than the four in which an accepted press calls TouchDown, so an
    // empty journal shows that the press was refused and not merely late.
    step(10);
    release_at(kOn);
    step(20);
    EXPECT_EQ(overlay_presses, 1);
    EXPECT_FALSE(world().get(key)->active_self()) << "the key hid itself";
    EXPECT_EQ(handler_calls(), std::vector<std::string>{}) << "the button beneath took the overlay's press";
    EXPECT_TRUE(events.empty());

    press_at(kOn);  // the next press, with the overlay gone, is the button's
    step(10);
    release_at(kOn);
    step(20);
    EXPECT_EQ(handler_calls(), (std::vector<std::string>{"t.Ping", "t.Take(0)"}));
}

}  // namespace
