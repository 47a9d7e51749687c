/*
 * Plays the ShellTest scene from end to end with simulated presses and judges it by what a player
 * would notice: the banner text, the sounds, the cracks and particles, and two rendered pictures.
 * Each test starts on a freshly loaded scene that has run one frame. Most then tap buttons by path
 * and let frames pass until the effect is due. The reload test instead loads the scene again and
 * follows the music object from one load to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/log.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/text.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/shell/sound_controller.hpp"
#include "game/shell/touch_button.hpp"
#include "game/test_scenes/shell_test_panel.hpp"
#include "support/engine_fixture.hpp"
#include "support/pointer.hpp"

namespace {

using testing_support::press_at;
using testing_support::release_at;

// The ShellTest scene as the game loads it, through the scene manager.
class ShellSceneTest : public testing_support::EngineTest {
protected:
    // The base SetUp comes first because the scene is loaded into its engine. The single step lets
    // the components start before a test presses anything.
    void SetUp() override {
        EngineTest::SetUp();
        engine().scenes().load_now("ShellTest");
        step();
    }
    std::string label() { return eng::find("Label").get<eng::Text>().text; }
    eng::Vec3 where(const std::string& path) { return obj(path).transform().position(); }
    // A whole press and release at the button's centre. Four frames are one for the event and
    // three of 1/60 s for a 0.05 s scale animation, so the touch-down handler has run before the
    // release and the touch-up handler before tap returns. The position is read again for the
    // release, in case the button moved.
    void tap(const std::string& path) {
        press_at(where(path));
        step(4);
        release_at(where(path));
        step(4);
    }
    // Collects each object that carries a BgSoundController, so a second one left over after a
    // reload shows up as a longer list.
    std::vector<eng::GameObject*> keepers() {
        std::vector<eng::GameObject*> out;
        world().for_each([&](eng::GameObject& o) {
            if (o.try_get<game::BgSoundController>()) out.push_back(&o);
        });
        return out;
    }
};

TEST_F(ShellSceneTest, ButtonsTellTheBannerWhatTheyCalled) {
    struct Case {
        const char* button;
        const char* label;
    };
    for (const Case& c : std::vector<Case>{{"Buttons/TapButton", "Tapped!"},
                                           {"Buttons/NumberButton", "Number 2"},
                                           {"Buttons/CountButton", "3..."},
                                           {"Buttons/FixButton", "Fixing the cracks"}}) {
        tap(c.button);
        // The label is read straight after the tap, since a routine such as the countdown goes on
        // to write other text to it.
        EXPECT_EQ(label(), c.label) << c.button;
        run_for(0.4);
    }
    EXPECT_EQ(eng::find("Panel").get<game::ShellTestPanel>().taps, 4);
    EXPECT_EQ(eng::find("Panel").get<game::ShellTestPanel>().lastNumber, 2);
}

TEST_F(ShellSceneTest, TapButtonSaysHoldingAtTouchDownAndPlaysTheRewardSounds) {
    press_at(where("Buttons/TapButton"));
    step(4);
    EXPECT_EQ(label(), "Holding...");
    EXPECT_TRUE(eng::find("TouchSound").get<eng::AudioSource>().is_playing());
    release_at(where("Buttons/TapButton"));
    step(4);
    EXPECT_EQ(label(), "Tapped!");
    EXPECT_TRUE(eng::find("ParSound").get<eng::AudioSource>().is_playing());
    // The child is picked at random and this test sets no seed, so it counts the sounding children
    // instead of naming one.
    int task_sounds = 0;
    for (eng::GameObject* child : obj("TaskSounds").children())
        task_sounds += child->get<eng::AudioSource>().is_playing() ? 1 : 0;
    EXPECT_EQ(task_sounds, 1) << "one random child of the group";
}

TEST_F(ShellSceneTest, CountDownRunsOnAfterItsButtonIsDone) {
    tap("Buttons/CountButton");
    EXPECT_EQ(label(), "3...");
    // The countdown has moved on by 0.5 s and reaches its end by 1.5 s in all. The button's own
    // 0.3 s pressed wait is over well before that, which is why buttonDown is already false at the
    // first stop.
    run_for(0.5);
    EXPECT_EQ(label(), "2...");
    EXPECT_FALSE(obj("Buttons/CountButton").get<game::TouchButton>().buttonDown);
    run_for(1.0);
    EXPECT_EQ(label(), "Go!");
}

TEST_F(ShellSceneTest, HideButtonHidesItselfAndComesBack) {
    tap("Buttons/HideButton");
    // The path lookup through obj still reaches the hidden button, while try_find by name passes
    // over inactive objects and gives null.
    EXPECT_FALSE(obj("Buttons/HideButton").active_self());
    EXPECT_EQ(eng::try_find("HideButton"), nullptr);
    run_for(1.6);
    EXPECT_TRUE(obj("Buttons/HideButton").active_self());
    EXPECT_EQ(label(), "Back again");
    tap("Buttons/HideButton");
    EXPECT_EQ(label(), "Hidden! Back soon") << "it takes presses again";
}

TEST_F(ShellSceneTest, TheTorchEatsEveryCrackAndSetsOffItsParticles) {
    std::vector<std::string> bursts;  // particle systems in the order they came alive
    // Notes a system the first time it has live particles and ignores it afterwards, so bursts
    // holds each name once, in order of first appearance. Two systems that light up in the same
    // frame are noted in number order.
    auto watch = [&] {
        for (int i = 1; i <= 6; ++i) {
            const std::string name = "crackParticle" + std::to_string(i);
            if (eng::find(name).get<eng::ParticleSystem>().particle_count() > 0 &&
                std::find(bursts.begin(), bursts.end(), name) == bursts.end())
                bursts.push_back(name);
        }
    };
    tap("Buttons/FixButton");
    // The particle counts are looked at after every frame, because only that shows the order of
    // the bursts. 160 frames are about 2.7 s, long enough for the torch to pass all three cracks.
    for (int f = 0; f < 160; ++f) {
        step();
        watch();
    }
    for (const char* crack : {"crack1", "crack2", "crack3"}) EXPECT_EQ(eng::try_find(crack), nullptr) << crack;
    EXPECT_EQ(bursts, (std::vector<std::string>{"crackParticle1", "crackParticle2", "crackParticle3", "crackParticle4",
                                                "crackParticle5", "crackParticle6"}));
    EXPECT_TRUE(eng::log().contains("Trigger Torch"));
    EXPECT_TRUE(eng::log().contains("crack1*******"));
    run_for(1.5);
    EXPECT_EQ(label(), "All fixed!");
    EXPECT_NEAR(where("Torch").x, -6.4f, 1e-4) << "and it goes home";
}

TEST_F(ShellSceneTest, ReloadingKeepsExactlyOneMusicKeeperTheFirst) {
    const std::vector<eng::GameObject*> first = keepers();
    ASSERT_EQ(first.size(), 1u);
    // The id is kept because it can be compared after the loads without touching the old pointer.
    const eng::ObjectId kept = first[0]->id();
    ASSERT_TRUE(eng::find("BgSound").get<eng::AudioSource>().is_playing());
    run_for(1.0);

    for (int load = 0; load < 2; ++load) {
        engine().scenes().load("ShellTest");  // as a button would: at the end of the frame
        step();
        // The new scene is built and not yet started: its copy has already stood down.
        EXPECT_EQ(eng::find("BgSound").id(), kept);
        step();
        const std::vector<eng::GameObject*> now = keepers();
        ASSERT_EQ(now.size(), 1u) << "after load " << load;
        EXPECT_EQ(now[0]->id(), kept) << "the first keeper stays";
        EXPECT_EQ(game::BgSoundController::Instance(), &now[0]->get<game::BgSoundController>());
        EXPECT_EQ(&eng::find("BgSound"), now[0]);
    }
    EXPECT_TRUE(eng::find("BgSound").get<eng::AudioSource>().is_playing());
    // The whole list is compared, so a source sounding under another name would fail the test as
    // well.
    EXPECT_EQ(engine().audio().playing(), std::vector<std::string>{"BgSound"}) << "the copies never played";
}

// A picture for people to look at, checked loosely: the sky, the grass, the banner and the buttons.
TEST_F(ShellSceneTest, ScreenshotShowsTheBannerButtonsEffectsAndPath) {
    step(30);
    eng::OffscreenCanvas canvas(1200, 800);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    canvas.render(engine());
    const auto dir = std::filesystem::path(PLAYGROUND_ASSETS_DIR).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(canvas.save_png((dir / "ShellTest.png").string(), &error)) << error;

    // Turns a world position into a pixel: 80 pixels to a unit, world origin at the centre (600,
    // 400), and y turned over because pixel rows count downwards. The path spot (-5, -3.5) becomes
    // (600 - 400, 400 + 280) = (200, 680).
    auto at = [&](float wx, float wy) {
        return canvas.pixel(static_cast<int>(600 + wx * 80), static_cast<int>(400 - wy * 80));
    };
    // Compares a pixel with a "#RRGGBB" string. Channel i is the two hex digits at offset 1 + 2 *
    // i, so 5B in "#5BC0EB" is 91 / 255, about 0.36. The tolerance of 0.08 is about 20 steps out
    // of 255 and leaves room for shading and smoothing.
    auto near = [](eng::Color a, const char* hex) {
        const auto channel = [&](int i) { return std::stoi(std::string(hex + 1 + 2 * i, 2), nullptr, 16) / 255.0f; };
        return std::abs(a.r - channel(0)) < 0.08f && std::abs(a.g - channel(1)) < 0.08f && std::abs(a.b - channel(2)) < 0.08f;
    };
    struct Spot {
        const char* what;
        float x, y;
        const char* colour;
    };
    for (const Spot& s : {Spot{"sky", -7.3f, 4.8f, "#5BC0EB"}, Spot{"grass", -7.0f, -4.8f, "#7BD65A"},
                          Spot{"path", -5.0f, -3.5f, "#F6D7A7"}, Spot{"banner", 2.6f, 4.0f, "#FFF4DC"},
                          Spot{"a button's face", -6.9f, 2.6f, "#FF9F1C"}})
        EXPECT_TRUE(near(at(s.x, s.y), s.colour)) << s.what;

    // Mid-sweep, with the first crack's sparks in the air.
    tap("Buttons/FixButton");
    run_for(1.0);
    canvas.render(engine());
    EXPECT_TRUE(canvas.save_png((dir / "ShellTest_fixing.png").string(), &error)) << error;
    EXPECT_FALSE(near(at(-3.0f, -3.75f), "#A0643C")) << "the first crack is gone from the path";
}

}  // namespace
