/*
 * Runs the main menu from its first frame and checks the start-up settings, the splash, the fly-in
 * tweens, the privacy panel, the back key and the music that outlives the scene. Tests that tap a
 * menu button call boot() and then wait_for_menu(), since the panel stands aside at x 16 until the
 * splash words and the hat have finished. The splash ends by running the fly-in a second time over
 * the same logo and Play button, so timing checks have to allow for both runs. The menu is first
 * loaded at time zero, so the engine's clock doubles as the menu's age.
 */
#include "game/frontend/mainmenu.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip.hpp"
#include "engine/core/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/render/sprite_animation.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/parental_gate.hpp"
#include "frontend_kit.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/shell/sound.hpp"
#include "game/shell/touch_button.hpp"

namespace {

using game::ExitDialog;
using game::MobAdsNetwork;
using game::TouchButton;

class MainMenuTest : public frontend_test::FrontendTest {
protected:
    // Runs the frame in which the menu's components start, so whatever a test wants that start to
    // find must be set before this call.
    void boot() {
        load_scene("1Mainmenu");
        step();
    }
    eng::Vec3 local(const std::string& path) { return obj(path).transform().local_position(); }
    float scale_x(const std::string& path) { return obj(path).transform().local_scale().x; }
    void press_back() {
        engine().input().queue({eng::InputEvent::Type::BackKey});
        step();
    }
    bool menu_buttons_enabled() {
        return eng::find("Play").get<TouchButton>().enabled() && eng::find("privacybtn").get<TouchButton>().enabled();
    }
    // The splash and the fly-in have run: the panel is in, Play has arrived.
    void wait_for_menu() { run_for(6.0); }
};

TEST_F(MainMenuTest, TheMenuStartSetsTheRunUp) {
    // These three values are the opposite of what the start must leave, so a start that wrote
    // nothing would fail.
    engine().settings().set("ConsentSet", 1);
    engine().screen().multi_touch = true;
    engine().screen().fullscreen = true;
    boot();
    EXPECT_EQ(engine().settings().get("ConsentSet"), 0);
    EXPECT_FALSE(engine().screen().multi_touch);
    EXPECT_FALSE(engine().screen().fullscreen);
    EXPECT_FLOAT_EQ(eng::Camera::main()->aspect, 1.5f);
    EXPECT_EQ(engine().audio().playing(), (std::vector<std::string>{"BgSound", "FSound"}));
    run_for(0.5);
    EXPECT_EQ(record()["initCalls"], 1);
    EXPECT_TRUE(MobAdsNetwork::instance().initialized);
}

TEST_F(MainMenuTest, TheOrientationIsForcedBackEveryFrame) {
    boot();
    for (auto o : {eng::Orientation::Portrait, eng::Orientation::LandscapeRight}) {
        engine().screen().orientation = o;
        step();
        EXPECT_EQ(engine().screen().orientation, eng::Orientation::LandscapeLeft);
    }
}

TEST_F(MainMenuTest, ACameraOfAnotherShapeIsSetToThreeByTwo) {
    load_json(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "aspect": 1.78}]},
      {"name": "AdManager", "components": [{"type": "MobAdsNetwork", "InterstitialIds": ["i"]}]},
      {"name": "Camera", "components": [{"type": "mainmenu"}]}]})");
    // The menu component sits on the object "Camera", yet the aspect it has to change belongs to
    // the main camera, a different object.
    step();
    EXPECT_FLOAT_EQ(eng::Camera::main()->aspect, 1.5f);
    // The rest of the start goes as far as the scene allows: no "BgSound" here ends it.
    EXPECT_TRUE(logged("BgSound"));
}

TEST_F(MainMenuTest, TheFlyInDropsTheLogoAndSlidesPlayInWhilePlayPulses) {
    boot();
    // Read while Play still waits for its 2.2 s delay, so this is the point its slide starts from.
    const eng::Vec3 play_from = local("MainMenu/Play");
    // Until the splash runs the fly-in again: the logo rocks between its own angle and 3
    // degrees, Play pulses from its scale to 1.05 (the elastic curve overshoots on the way).
    float lowest = 10, highest = -10, smallest = 10, largest = 0;
    while (engine().time().time < 3.0) {
        if (engine().time().time < 1.0)
            EXPECT_EQ(local("MainMenu/Logo"), (eng::Vec3{-2.48f, 7.5f, 0})) << "the logo waits its 1 s";
        step();
        const float z = obj("MainMenu/Logo").transform().local_euler().z;
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
        smallest = std::min(smallest, scale_x("MainMenu/Play"));
        largest = std::max(largest, scale_x("MainMenu/Play"));
    }
    EXPECT_NEAR(lowest, 0.0f, 0.2f);
    EXPECT_NEAR(highest, 3.0f, 0.2f);
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
    EXPECT_GE(largest, 1.05f);
    EXPECT_LT(largest, 1.1f);

    // The logo waits 1 s and must be at rest two frames after 3.0 s, which leaves 2 s for the drop
    // from 7.5 to 1.04.
    run_for(2.0 / 60);
    EXPECT_NEAR(local("MainMenu/Logo").x, -2.48f, 1e-4f);
    EXPECT_NEAR(local("MainMenu/Logo").y, 1.04f, 1e-4f);
    // Speed 2.5 after 2.2 s: the duration is the distance over the speed.
    const float play_time = (-1.58f - play_from.y) / 2.5f;
    // run_for() takes a length, so the current time is subtracted to stop at 2.2 s plus the
    // slide's duration, with three frames to spare.
    run_for(2.2 + play_time - engine().time().time + 3.0 / 60);
    EXPECT_NEAR(local("MainMenu/Play").x, -0.4f, 1e-4f);
    EXPECT_NEAR(local("MainMenu/Play").y, -1.58f, 1e-4f);
    run_for(3.0);  // the second fly-in keeps both where they are
    EXPECT_NEAR(local("MainMenu/Logo").y, 1.04f, 1e-4f);
    EXPECT_NEAR(local("MainMenu/Play").y, -1.58f, 1e-4f);
}

// A fly-in that comes again while the first one's loops run must leave them their whole range,
// at whatever point of the swing it comes.
TEST_F(MainMenuTest, AfterAnotherFlyInPlayStillPulsesAndTheLogoStillRocksFully) {
    struct Case {
        const char* what;
        double again_at;  // when the test runs the fly-in again; 0: only the splash does
        double watch_from;
    };
    // A fly-in that took the scale or angle of the moment as its new rest value would shorten the
    // swing. At 0.5 s, for example, Play is at 1.05; a pulse restarted from there would not come
    // back down to 1.0, and the check on the smallest scale would fail.
    const Case cases[] = {
        {"the splash's own fly-in", 0, 4.5},
        {"again at a quarter of a pulse", 0.125, 0.5},
        {"again at the pulse's top", 0.5, 0.6},
        {"again at the logo's top", 0.3, 0.5},
        {"again mid-swing", 0.85, 1.0},
    };
    for (const Case& c : cases) {
        if (c.again_at > 0) {
            TearDown();
            SetUp();
        }
        boot();
        if (c.again_at > 0) {
            run_for(c.again_at - engine().time().time);
            obj("Camera").send("StartMenuObjects");
        }
        // In the first case the splash's fly-in is over the running loops by 4.5 s: the hat ends
        // before 3.0 s and the panel then takes 1 s.
        run_for(c.watch_from - engine().time().time);
        float lowest = 10, highest = -10, smallest = 10, largest = 0;
        // Ninety frames are 1.5 s, long against the 0.5 s Play takes to its top and the 0.3 s of
        // the logo, so both ends of each swing are seen.
        for (int frame = 0; frame < 90; ++frame) {
            step();
            const float z = obj("MainMenu/Logo").transform().local_euler().z;
            lowest = std::min(lowest, z);
            highest = std::max(highest, z);
            smallest = std::min(smallest, scale_x("MainMenu/Play"));
            largest = std::max(largest, scale_x("MainMenu/Play"));
        }
        EXPECT_NEAR(lowest, 0.0f, 0.2f) << c.what;
        EXPECT_NEAR(highest, 3.0f, 0.2f) << c.what;
        EXPECT_NEAR(smallest, 1.0f, 0.01f) << c.what;
        EXPECT_GE(largest, 1.05f) << c.what;
    }
}

TEST_F(MainMenuTest, TheSplashPopsTheWordsOneByOneThenTheHatThenTheMenuPanel) {
    boot();
    // Each word takes 0.5 s and starts when the one before has finished.
    run_for(0.25);
    EXPECT_GT(scale_x("Splash/Zarvi"), 0.1f);
    EXPECT_EQ(scale_x("Splash/Mopel"), 0.0f);
    // About 0.75 s now: the first word ended at 0.5 s, the second is halfway and the third waits
    // for 1.0 s.
    run_for(0.5);
    EXPECT_FLOAT_EQ(scale_x("Splash/Zarvi"), 1.0f);
    EXPECT_GT(scale_x("Splash/Mopel"), 0.1f);
    EXPECT_EQ(scale_x("Splash/Quorra"), 0.0f);
    run_for(0.5);
    EXPECT_FLOAT_EQ(scale_x("Splash/Mopel"), 1.0f);
    run_for(0.5 + 2.0 / 60);
    EXPECT_FLOAT_EQ(scale_x("Splash/Quorra"), 1.0f);
    auto& hat = obj("Splash/HatAnim").get<eng::SpriteAnimation>();
    EXPECT_TRUE(hat.is_playing());
    EXPECT_EQ(hat.on_complete_method, "LoadNextObject");
    EXPECT_EQ(local("MainMenu").x, 16.0f);  // the panel waits for the hat

    while (hat.is_playing() && engine().time().time < 5) step();
    step();
    const double hat_done = engine().time().time;
    run_for(0.5);
    // The panel goes from 16 to 0 in 1 s, about 0.27 a frame, so the tolerance of 0.4 is roughly a
    // frame and a half.
    EXPECT_NEAR(local("MainMenu").x, 8.0f, 0.4f);  // linear: halfway after half the second
    run_for(0.5 + 2.0 / 60);
    EXPECT_EQ(obj("MainMenu").transform().position(), (eng::Vec3{0, 0, 0}));
    // StartMenu runs the fly-in again: its sound plays a second time.
    EXPECT_TRUE(game::sound::is_playing("FSound"));
    // wait_for_menu() leans on this bound: hat and panel are then done by about 4 s, well inside
    // its 6 s.
    EXPECT_LT(hat_done, 3.0);
}

TEST_F(MainMenuTest, AnimHatReplacesAnyHandlerTheHatHad) {
    boot();
    auto& hat = obj("Splash/HatAnim").get<eng::SpriteAnimation>();
    bool old_called = false;
    hat.on_complete = [&old_called] { old_called = true; };
    // Both kinds of handler are set, the callback and the method name, since AnimHat has to
    // displace either one.
    hat.on_complete_method = "Something";
    obj("Splash").send("AnimHat");
    run_for(2);
    EXPECT_FALSE(old_called);
    EXPECT_FALSE(logged("Something"));
    EXPECT_NE(local("MainMenu").x, 16.0f);  // LoadNextObject moved the panel
}

TEST_F(MainMenuTest, ThePrivacyPanelSwitchesPlayAndTheBackKeyOffUntilOk) {
    boot();
    wait_for_menu();
    tap("MainMenu/privacybtn");
    ASSERT_TRUE(obj("PrivacyPanel").active_self());
    EXPECT_FALSE(ExitDialog::exitcheck);
    EXPECT_FALSE(obj("MainMenu/Play").get<TouchButton>().enabled());

    tap("MainMenu/Play");  // under the panel
    press_back();
    run_for(0.5);
    EXPECT_EQ(scene(), "1Mainmenu");
    // The dialog waits at x 10, so an unmoved x shows that the back key did not open it.
    EXPECT_EQ(obj("ExitDialog").transform().position().x, 10.0f);

    tap("PrivacyPanel/OkBtn");
    EXPECT_FALSE(obj("PrivacyPanel").active_self());
    EXPECT_TRUE(ExitDialog::exitcheck);
    EXPECT_TRUE(menu_buttons_enabled());
    press_back();
    run_for(0.5);
    EXPECT_EQ(obj("ExitDialog").transform().position(), (eng::Vec3{0, 0, 0}));
    // Dismissed first, so that the tap on Play tries the menu and not the open dialog.
    obj("ExitDialog").send("BtnNo");
    run_for(0.5);
    tap("MainMenu/Play");
    EXPECT_EQ(scene(), "5Selection");
}

TEST_F(MainMenuTest, HeldPlayShowsItsPressScaleOverThePulse) {
    boot();
    wait_for_menu();
    // Play is still pulsing, so this is its size at the moment of the press, and the held size
    // follows from it: 1.02 would give 1.122.
    const float rest = scale_x("MainMenu/Play");
    testing_support::press_at(obj("MainMenu/Play").transform().position());
    step(4);
    // The pulse changes from frame to frame, so if it came through under the press, one of these
    // six frames would differ.
    for (int frame = 1; frame <= 6; ++frame) {
        step();
        EXPECT_NEAR(scale_x("MainMenu/Play"), rest * 1.1f, 1e-5f) << "held frame " << frame;
    }
}

TEST_F(MainMenuTest, PlayHeldWhenTheBackKeyOpensTheDialogStartsNothingOnRelease) {
    boot();
    wait_for_menu();
    const eng::Vec3 at = obj("MainMenu/Play").transform().position();
    testing_support::press_at(at);
    step(6);
    press_back();
    testing_support::release_at(at);
    // Time for the dialog to arrive, and for a scene load to show if the release had started one.
    run_for(0.5);
    EXPECT_EQ(scene(), "1Mainmenu");
    EXPECT_EQ(obj("ExitDialog").transform().position(), (eng::Vec3{0, 0, 0}));
}

TEST_F(MainMenuTest, ThePrivacyPageOpensOnlyForAGrownUp) {
    boot();
    wait_for_menu();
    tap("MainMenu/privacybtn");
    tap("PrivacyPanel/LinkBtn");
    eng::ParentalGate& gate = eng::services().gate();
    ASSERT_TRUE(gate.is_open());
    EXPECT_TRUE(engine().screen().opened_urls.empty());
    const int answer = gate.question().answer();
    // Tens first, so 42 goes in as 4 and then 2; this counts on an answer of two digits.
    gate.press_digit(answer / 10);
    gate.press_digit(answer % 10);
    step();
    ASSERT_EQ(engine().screen().opened_urls.size(), 1u);
    EXPECT_EQ(engine().screen().opened_urls[0].rfind("https://", 0), 0u);
}

TEST_F(MainMenuTest, PlayLeadsToTheLevelSelect) {
    boot();
    wait_for_menu();
    tap("MainMenu/Play");
    EXPECT_EQ(scene(), "5Selection");
    EXPECT_EQ(engine().scenes().current_index(), 1);
}

// The music keeper's clip is made to end after its current pass: a restart would push that end
// back, so the time it stops tells whether coming home restarted it.
TEST_F(MainMenuTest, ComingHomeKeepsTheMusicRunningWithoutARestart) {
    boot();
    wait_for_menu();
    auto* music_source = eng::find("BgSound").try_get<eng::AudioSource>();
    ASSERT_NE(music_source, nullptr);
    const eng::ObjectId kept = eng::find("BgSound").id();
    const double started = 0.0;  // it began with the menu's first frame
    music_source->loop = false;
    const double length = engine().audio().clip(music_source->clip)->length();
    ASSERT_GT(length, engine().time().time + 2.0) << "the music is too short for this test";

    tap("MainMenu/Play");
    ASSERT_EQ(scene(), "5Selection");
    // Too short for the intro bar to reach its ad at (0.9 - 0.01) / 0.5 = 1.78 s, so no
    // interstitial stops the clock that times the music.
    run_for(1.0);
    load_scene("1Mainmenu");  // as the home button does
    step();
    int keepers = 0;
    world().for_each([&keepers](eng::GameObject& o) { keepers += o.name() == "BgSound" ? 1 : 0; });
    EXPECT_EQ(keepers, 1);
    EXPECT_EQ(eng::find("BgSound").id(), kept);
    EXPECT_TRUE(game::sound::is_playing("BgSound"));

    while (game::sound::is_playing("BgSound") && engine().time().time < length + 5) step();
    // A 30 s clip left alone stops at 30 s; restarted on coming home, at about 7 s, it would still
    // be playing when the loop gives up at 35 s.
    EXPECT_NEAR(engine().time().time, started + length, 2.0 / 60);
}

}  // namespace
