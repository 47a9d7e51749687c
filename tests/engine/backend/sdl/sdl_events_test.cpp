/*
 * Feeds hand-built SDL events to eng::translate_event and checks where each one ends up: in the
 * engine's input state, in its paused flag, or in the eng::WindowRequests handed back to the
 * caller. The fixture's helpers fill in the events, and send() passes them on with one fixed
 * scale. Input is read after step() has run a frame, so the tests alternate sending and stepping;
 * a change to the paused flag shows without a step.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backend/sdl/sdl_events.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "../../input/input_fixture.hpp"


namespace {

// A HiDPI window: 600 x 400 points drawn as 1200 x 800 pixels.
constexpr eng::EventScale kHiDpi{600, 400, 1200, 800};

class SdlEventsTest : public input_test::InputLevelTest {
protected:
    // Each call starts with fresh requests, so what comes back was asked for by this event alone.
    // Changes to input and pause stay in the engine and carry over to later calls.
    eng::WindowRequests send(const SDL_Event& e) {
        eng::WindowRequests r;
        eng::translate_event(e, engine(), kHiDpi, r);
        return r;
    }
    // Fills the button member of SDL's event union, so it serves for button down and up; a motion
    // event has a member of its own and is built by hand.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
        return e;
    }
    // x and y are fractions of the window, as SDL reports touches. The default device only has to
    // differ from SDL_MOUSE_TOUCHID, the id SDL gives touches it makes from the mouse.
    static SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.fingerId = id;
        e.tfinger.touchId = device;
        return e;
    }
    // SDL sets repeat to non-zero on the further key-downs it sends while a key stays down.
    static SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

TEST_F(SdlEventsTest, TheMouseIsScaledFromPointsToOutputPixels) {
    // The scale is 1200/600 = 2 across and 800/400 = 2 down, so 150, 100 becomes 300, 200.
    send(mouse(SDL_MOUSEBUTTONDOWN, 150, 100));
    step();
    EXPECT_TRUE(input().pointer_pressed());
    EXPECT_EQ(input().pointer_position(), (eng::Vec2{300, 200}));

    // The motion says nothing of a button: held has to come from the press sent before it.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 300;
    move.motion.y = 200;
    send(move);
    step();
    EXPECT_TRUE(input().pointer_held());
    EXPECT_EQ(input().pointer_position(), (eng::Vec2{600, 400}));

    send(mouse(SDL_MOUSEBUTTONUP, 300, 200));
    step();
    EXPECT_TRUE(input().pointer_released());
}

// SDL can report one press both as mouse and as touch; taking the copy as well would count it
// twice. All three events go in before the one step, so any that got through would show in the
// checks below.
TEST_F(SdlEventsTest, SyntheticCopiesAndOtherButtonsAreDropped) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // a touch dressed as the mouse
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    send(finger(SDL_FINGERDOWN, 0.5f, 0.5f, 3, SDL_MOUSE_TOUCHID));  // the mouse dressed as a touch
    step();
    EXPECT_FALSE(input().pointer_pressed());
    EXPECT_TRUE(input().touches().empty());
}

TEST_F(SdlEventsTest, FingersAreScaledFromTheirZeroToOneRange) {
    // 0.25 * 1200 = 300 and 0.75 * 800 = 600. The two fractions differ, so swapped axes would give
    // 900, 200 and fail.
    send(finger(SDL_FINGERDOWN, 0.25f, 0.75f, 7));
    step();
    ASSERT_EQ(input().touches().size(), 1u);
    EXPECT_EQ(input().touches()[0].finger, 7);
    EXPECT_EQ(input().touches()[0].position, (eng::Vec2{300, 600}));
    EXPECT_EQ(input().touches()[0].phase, eng::TouchPhase::Began);

    send(finger(SDL_FINGERMOTION, 0.5f, 0.5f, 7));
    step();
    ASSERT_NE(input().find_touch(7), nullptr);
    EXPECT_EQ(input().find_touch(7)->position, (eng::Vec2{600, 400}));

    // A lifted finger must still be found in the step that follows, with phase Ended, so that game
    // code can see the touch end.
    send(finger(SDL_FINGERUP, 0.5f, 0.5f, 7));
    step();
    ASSERT_NE(input().find_touch(7), nullptr);
    EXPECT_EQ(input().find_touch(7)->phase, eng::TouchPhase::Ended);
}

TEST_F(SdlEventsTest, KeysWindowAndAppEvents) {
    struct Case {
        const char* what;
        SDL_Event event;
        // The flags in each row below follow this order. All six are checked for every event, so a
        // row also proves that the event has no other of these effects.
        bool back, paused, quit, fullscreen, resized, textures_lost;
    };
    SDL_Event quit{}, background{}, foreground{}, reset{};
    quit.type = SDL_QUIT;
    background.type = SDL_APP_WILLENTERBACKGROUND;
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    reset.type = SDL_RENDER_DEVICE_RESET;
    const Case cases[] = {
        {"Escape is the back key", key(SDLK_ESCAPE), true, false, false, false, false, false},
        {"Android's back button", key(SDLK_AC_BACK), true, false, false, false, false, false},
        {"a held key repeating is not a new press", key(SDLK_ESCAPE, 1), false, false, false, false, false, false},
        {"F11", key(SDLK_F11), false, false, false, true, false, false},
        {"focus lost pauses", window(SDL_WINDOWEVENT_FOCUS_LOST), false, true, false, false, false, false},
        {"minimised pauses", window(SDL_WINDOWEVENT_MINIMIZED), false, true, false, false, false, false},
        {"going to the background pauses", background, false, true, false, false, false, false},
        {"a resize", window(SDL_WINDOWEVENT_SIZE_CHANGED), false, false, false, false, true, false},
        {"the render device was reset", reset, false, false, false, false, false, true},
        {"closing the window", quit, false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        // A pause outlasts the event that caused it, so without this the row after a pausing one
        // would start paused and fail.
        engine().set_paused(false);
        const eng::WindowRequests r = send(c.event);
        step();
        EXPECT_EQ(input().back_pressed(), c.back) << c.what;
        EXPECT_EQ(engine().paused(), c.paused) << c.what;
        EXPECT_EQ(r.quit, c.quit) << c.what;
        EXPECT_EQ(r.toggle_fullscreen, c.fullscreen) << c.what;
        EXPECT_EQ(r.resized, c.resized) << c.what;
        EXPECT_EQ(r.textures_lost, c.textures_lost) << c.what;
    }
    // Coming back undoes either kind of pause.
    send(background);
    // Pausing happens inside translate_event, so no step is needed before the check.
    send(foreground);
    EXPECT_FALSE(engine().paused());
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(engine().paused());
}

}  // namespace
