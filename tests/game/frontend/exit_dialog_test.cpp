#include "game/shell/exit_dialog.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.hpp"
#include "engine/scene/scene_manager.hpp"
#include "frontend_kit.hpp"
#include "game/shell/touch_button.hpp"

namespace {

using game::ExitDialog;
using game::GameManager;
using game::TouchButton;

// The dialog parked at x 10 and the two menu buttons it switches.
const char* kDialogScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Dialog", "position": [10, 0, 0], "components": [{"type": "ExitDialog"}]},
  {"name": "Play", "position": [0, -2, 0], "components": [{"type": "TouchButton"}]},
  {"name": "privacybtn", "position": [-6, -4, 0], "components": [{"type": "TouchButton"}]}]})";

class ExitDialogTest : public frontend_test::FrontendTest {
protected:
    void build() {
        load_json(kDialogScene);
        step();
    }
    // The event is only queued, so the step is needed for the dialog to see it.
    void press_back() {
        engine().input().queue({eng::InputEvent::Type::BackKey});
        step();
    }
    eng::Vec3 dialog_at() { return obj("Dialog").transform().position(); }
    // True only when both buttons are in the expected state. One on and one off fails for either
    // argument, so asking for false is not the same as negating the answer for true.
    bool buttons_enabled(bool expected) {
        return obj("Play").get<TouchButton>().enabled() == expected &&
               obj("privacybtn").get<TouchButton>().enabled() == expected;
    }
};

TEST_F(ExitDialogTest, StartingTheSceneLetsTheBackKeyOpenTheDialog) {
    // The flag is static and outlives any single dialog, so the test first makes sure that it is
    // clear; otherwise the check after build() would prove nothing.
    ASSERT_FALSE(ExitDialog::exitcheck);
    build();
    EXPECT_TRUE(ExitDialog::exitcheck);
}

TEST_F(ExitDialogTest, BackSlidesTheDialogToTheCentreAndSwitchesTheMenuButtonsOff) {
    build();
    press_back();
    EXPECT_TRUE(GameManager::Instance().b_ExitDialogEnable);
    EXPECT_TRUE(buttons_enabled(false));
    const double pressed = engine().time().time;
    run_for(0.15);
    // An ease-out: well past the middle at half time (easeOutQuad: three quarters of the way).
    EXPECT_LT(dialog_at().x, 3.5f);
    // Three quarters of the way from 10 leaves the dialog at about 2.5, and the bounds of 0.5 and
    // 3.5 allow for frame timing.
    EXPECT_GT(dialog_at().x, 0.5f);
    while (dialog_at().x != 0.0f && engine().time().time < 1) step();
    // The loop above stops once x is exactly 0, or at one second on the clock so that a stuck
    // slide cannot hang the test. The end is seen only on whole frames, hence a tolerance of two
    // and a half of them.
    EXPECT_NEAR(engine().time().time - pressed, ExitDialog::kSlideTime, 2.5 / 60);
    EXPECT_EQ(dialog_at(), (eng::Vec3{0, 0, 0}));
}

// As an Android user expects: back again closes the dialog, as No does.
TEST_F(ExitDialogTest, BackWhileOpenIsNo) {
    build();
    press_back();
    run_for(0.5);
    press_back();
    run_for(0.5);
    EXPECT_EQ(dialog_at(), (eng::Vec3{ExitDialog::kParkedX, 0, 0}));
    EXPECT_FALSE(GameManager::Instance().b_ExitDialogEnable);
    EXPECT_TRUE(buttons_enabled(true));
    EXPECT_FALSE(engine().screen().quit_requested);
    press_back();
    run_for(0.5);
    EXPECT_EQ(dialog_at(), (eng::Vec3{0, 0, 0})) << "and the next opens it again";
}

TEST_F(ExitDialogTest, BackDoesNothingWhileTheCheckIsClear) {
    build();
    ExitDialog::exitcheck = false;  // as the privacy panel leaves it while it is open
    press_back();
    run_for(0.5);
    EXPECT_EQ(dialog_at(), (eng::Vec3{10, 0, 0}));
    EXPECT_FALSE(GameManager::Instance().b_ExitDialogEnable);
    EXPECT_TRUE(buttons_enabled(true));
}

TEST_F(ExitDialogTest, NoParksTheDialogAtXTenAndTheBackKeyOpensItAgain) {
    build();
    // A place other than x 10 shows that closing goes to a fixed parking position and does not
    // return to where the dialog was before.
    obj("Dialog").transform().set_position({-3, 2, 0});  // wherever the scene first put it
    press_back();
    run_for(0.5);
    obj("Dialog").send("BtnNo");
    // Checked without a step in between: the flag and the buttons change at once, while the slide
    // back still needs time.
    EXPECT_FALSE(GameManager::Instance().b_ExitDialogEnable);
    EXPECT_TRUE(buttons_enabled(true));
    run_for(0.5);
    EXPECT_EQ(dialog_at(), (eng::Vec3{10, 0, 0}));

    press_back();
    run_for(0.5);
    EXPECT_EQ(dialog_at(), (eng::Vec3{0, 0, 0}));
    EXPECT_TRUE(buttons_enabled(false));
}

TEST_F(ExitDialogTest, YesQuitsTheApp) {
    build();
    press_back();
    obj("Dialog").send("BtnYes");
    EXPECT_TRUE(engine().screen().quit_requested);
}

TEST_F(ExitDialogTest, AMenuWithoutItsButtonsEndsTheOpeningAfterTheSlide) {
    load_json(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Dialog", "position": [10, 0, 0], "components": [{"type": "ExitDialog"}]}]})");
    step();
    press_back();
    // The slide and the open flag do not depend on the buttons, so both are expected even though
    // looking for Play fails.
    run_for(0.5);
    EXPECT_EQ(dialog_at(), (eng::Vec3{0, 0, 0}));
    EXPECT_TRUE(GameManager::Instance().b_ExitDialogEnable);
    EXPECT_TRUE(logged("Play"));  // the missing button is named in the log
}

// The loading screen carries a dialog of its own, hidden while it loads: the key opens nothing.
// (What the key does in the other scenes is back_key_test.cpp's table.)
TEST_F(ExitDialogTest, TheLoadingScreensHiddenDialogOpensNothing) {
    load_scene("Loading");
    ExitDialog::exitcheck = true;  // as the menu leaves it
    step(30);
    press_back();
    step(30);
    EXPECT_EQ(scene(), "Loading");
    EXPECT_FALSE(GameManager::Instance().b_ExitDialogEnable);
    EXPECT_FALSE(engine().screen().quit_requested);
    eng::GameObject& box = obj("ExitBox");
    EXPECT_FALSE(box.active_self());
    EXPECT_EQ(box.transform().position(), (eng::Vec3{10, 0, 0}));
}

}  // namespace
