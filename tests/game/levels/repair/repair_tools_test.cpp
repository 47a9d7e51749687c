#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/levels/repair/repairing_drag.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "game/shell/game_manager.hpp"
#include "repair_kit.hpp"

namespace {

using game::RepairingObj;
using repair_test::RepairSceneTest;

class RepairToolsTest : public RepairSceneTest {
protected:
    void SetUp() override {
        RepairSceneTest::SetUp();
        skip_intro();
    }
    eng::Vec3 at(const std::string& path) { return obj(path).transform().position(); }
    float crack() { return alpha("Crack"); }
    bool sparks() { return obj("SlideTools/Torch/Tip/Sparks").active_self(); }
    // The camera on a piece of equipment, as the stage's zoom-in left it.
    void zoomed_in() {
        // These values differ from the resting view of size 3.2 at x 0, y 0, so
        // expect_zoomed_out_after cannot pass on a camera that never moved.
        obj("Camera").transform().set_local_position({1.0f, 0.5f, -10.0f});
        eng::Camera::main()->orthographic_size = 1.7f;
    }
    void expect_zoomed_out_after(double seconds) {
        run_for(seconds);
        EXPECT_NEAR(eng::Camera::main()->orthographic_size, 3.2f, 1e-3f);
        const eng::Vec3 camera = obj("Camera").transform().local_position();
        EXPECT_NEAR(camera.x, 0.0f, 1e-3f);
        EXPECT_NEAR(camera.y, 0.0f, 1e-3f);
        // Depth is compared exactly because the zoom-out must leave the z of -10 alone, while x, y
        // and size only have to settle within a thousandth.
        EXPECT_EQ(camera.z, -10.0f);
    }

    // The torch where it arrives, held, its tip brought onto the crack.
    void hold_torch_on_crack() {
        bring_in(1, {-1.57f, -2.12f, -2});
        const eng::Vec3 torch = at("SlideTools/Torch");
        const eng::Vec3 tip = at("SlideTools/Torch/Tip");
        // The tip has to meet the crack, but the drag moves the torch's own position. The target
        // is therefore shifted by the gap between crack and tip: a tip 0.3 left of the crack sends
        // the torch 0.3 to the right.
        const eng::Vec3 target = torch + (at("Crack") - tip);
        // Pressing exactly on the torch's position leaves no grab offset, so the finger's target
        // is also the torch's target.
        press(torch);
        step();
        move({target.x, target.y, 0});
        step(2);
    }
    // The brush where it comes in, draggable, the masks shown, as a colour leaves it.
    void ready_brush() {
        send("ColorBucket_Click", 1);
        run_for(0.8);
        // A failed ASSERT returns from this helper only; the test that called it still runs on.
        ASSERT_TRUE(draggable("BrushHolder/Brush"));
        // A fine tip, so that each touch meets one patch and the count can be followed.
        obj("BrushHolder/Brush/Tip").get<eng::BoxCollider>().size = {0.05f, 0.05f, 0.2f};
    }
    // Puts the brush's tip on a mask (no finger: the trigger works on contact alone).
    void brush_onto(const std::string& mask) {
        eng::GameObject& brush = obj("BrushHolder/Brush");
        // The offset is measured afresh on each call, so it holds wherever the brush stands. With
        // the tip at (0.5, -1) from the brush and a mask at (2, 1), the brush goes to (1.5, 2) and
        // keeps its own depth.
        const eng::Vec3 tip_offset = at("BrushHolder/Brush/Tip") - at("BrushHolder/Brush");
        const eng::Vec3 m = at("CandyShop/Masker/" + mask);
        brush.transform().set_position({m.x - tip_offset.x, m.y - tip_offset.y, brush.transform().position().z});
        step();
    }
};

TEST_F(RepairToolsTest, ATorchHeldStillOnTheCrackWeldsItAndLeavingItKeepsItsStrength) {
    hold_torch_on_crack();
    EXPECT_TRUE(sparks());
    EXPECT_TRUE(playing("SparkSound"));
    const float a = crack();
    EXPECT_LT(a, 1.0f);
    step(30);  // the finger does not move
    // Welding takes 0.2 of alpha a second, so 30 frames at 60 a second remove 0.1. Welding that
    // reacted only to finger movement would leave the alpha at its earlier value.
    EXPECT_NEAR(crack(), a - 0.2f * 30 / 60.0f, 1e-4f) << "every contact frame counts";

    move(at("SlideTools/Torch") + eng::Vec3{0, -1.5f, 0});
    step(2);
    EXPECT_FALSE(sparks());
    EXPECT_FALSE(playing("SparkSound"));
    const float left = crack();
    step(30);
    // Exact equality is right here: without contact nothing may write to the crack's alpha.
    EXPECT_EQ(crack(), left);
    EXPECT_TRUE(obj("Crack").active_self());
}

// Each touch of the crack welds from its first frame: a child who dabs the torch on it again and
// again gets every frame of each dab.
TEST_F(RepairToolsTest, EachContactWeldsFromItsFirstFrame) {
    bring_in(1, {-1.57f, -2.12f, -2});
    eng::GameObject& torch = obj("SlideTools/Torch");
    const eng::Vec3 away = at("SlideTools/Torch");
    const eng::Vec3 on = away + (at("Crack") - at("SlideTools/Torch/Tip"));
    for (const int frames : {1, 3}) {
        SCOPED_TRACE(frames);
        const float before = crack();
        torch.transform().set_position(on);
        step(frames);
        EXPECT_TRUE(sparks());
        EXPECT_NEAR(crack(), before - 0.2f * static_cast<float>(frames) / 60.0f, 1e-5f);
        torch.transform().set_position(away);
        step(2);
        EXPECT_FALSE(sparks());
    }
}

TEST_F(RepairToolsTest, TheTorchLeftWhereItArrivesDoesNotWeldOnItsOwn) {
    controller().c = 0;
    send("Adding");  // it comes in as the second tool, and pulses there
    ASSERT_NE(step_until([&] { return draggable("SlideTools/Torch"); }, 300), -1);
    // Three seconds of welding would remove 0.6, so even brief contact during the pulse would show
    // against the exact 1.0 below.
    run_for(3.0);
    EXPECT_EQ(crack(), 1.0f) << "only a child holding it to the crack welds";
    EXPECT_FALSE(sparks());
    EXPECT_FALSE(playing("SparkSound"));
}

TEST_F(RepairToolsTest, TheWeldingEndsOnTheFirstContactFrameAfterTheCrackIsGoneNotTheOneThatGetsThere) {
    zoomed_in();
    hold_torch_on_crack();
    // One frame welds 0.2 / 60, about 0.0033, so the next step takes 0.002 to about -0.0013. That
    // is why the check allows values below 0.
    obj("Crack").get<eng::Sprite>().color.a = 0.002f;  // less than one frame's welding
    step();
    EXPECT_LE(crack(), 0.0f);
    EXPECT_TRUE(obj("Crack").active_self()) << "the frame that reaches 0 ends nothing";
    EXPECT_FALSE(button_on("SeeSaw"));
    // This second contact frame finds the alpha already at or below 0. It hides crack and torch
    // and hands over to the next piece of equipment.
    step();
    EXPECT_FALSE(obj("Crack").active_self());
    EXPECT_FALSE(obj("SlideTools/Torch").active_self());
    EXPECT_TRUE(button_on("SeeSaw"));
    EXPECT_TRUE(obj("SeeSaw").get<eng::BoxCollider>().enabled());
    EXPECT_TRUE(indicator(2));
    EXPECT_FALSE(playing("SparkSound"));
    expect_zoomed_out_after(2.0);
}

TEST_F(RepairToolsTest, OnlyThe33rdPatchEndsThePaintingAndEachGoesAtItsFirstTouch) {
    ready_brush();
    // Masks 0 to 31 are touched here and Mask32 is kept back for the ending. The ASSERTs stop at
    // the first patch that miscounts, since later counts would then be wrong too.
    for (int k = 0; k < 32; ++k) {
        const std::string mask = "Mask" + std::to_string(k);
        brush_onto(mask);
        ASSERT_EQ(world().find_path("CandyShop/Masker/" + mask), nullptr) << mask << " goes at its first touch";
        ASSERT_EQ(RepairingObj::Mask_Count, k + 1);
    }
    EXPECT_EQ(RepairingObj::Mask_Count, 32);
    // The ending puts the brush away after one second, so two seconds are enough to reveal an
    // ending started too early by the 32nd patch.
    run_for(2.0);
    EXPECT_FALSE(button_on("Rope"));
    EXPECT_TRUE(obj("BrushHolder/Brush").active_self());

    step(120);  // the colour's reward is long over
    zoomed_in();
    brush_onto("Mask32");
    EXPECT_EQ(RepairingObj::Mask_Count, 33);
    EXPECT_EQ(sounds_playing_under("TaskSounds"), 1);
    EXPECT_EQ(particles_playing_under("FinalParticles"), 1);
    // The two waits bracket the one-second delay: the brush is still out at 0.95 and gone by 1.05.
    run_for(0.95);
    EXPECT_TRUE(obj("BrushHolder/Brush").active_self());
    run_for(0.1);
    EXPECT_FALSE(obj("BrushHolder/Brush").active_self()) << "put away a second later";
    EXPECT_TRUE(button_on("Rope"));
    EXPECT_TRUE(obj("Rope").get<eng::BoxCollider>().enabled());
    EXPECT_TRUE(indicator(5));
    expect_zoomed_out_after(2.0);
}

// Wherever the finger takes the brush, it can bring the bristles onto every patch of old paint,
// the top row included, without leaving the screen (a fingertip's half, 0.1, below its top edge
// in the cart's close-up). Each grab point sweeps the rows from the top down, the finger held
// inside the picture.
TEST_F(RepairToolsTest, TheBrushHeldAnywhereReachesEveryPatchWithTheFingerOnScreen) {
    const eng::Vec2 shop_view{2.09f, 0.81f};
    const float finger_top = shop_view.y + 1.7f - 0.1f;
    struct Grip {
        const char* where;
        float fx, fy;  // in the grab box: 0..1 from its left and bottom edges
    };
    for (const Grip g : {Grip{"top middle", 0.5f, 1.0f}, Grip{"top left", 0.02f, 1.0f}, Grip{"top right", 0.98f, 1.0f},
                         Grip{"middle", 0.5f, 0.5f}, Grip{"bottom", 0.5f, 0.02f}}) {
        SCOPED_TRACE(g.where);
        TearDown();
        SetUp();
        send("ColorBucket_Click", 2);
        run_for(0.8);
        ASSERT_TRUE(draggable("BrushHolder/Brush"));
        obj("Camera").transform().set_local_position({shop_view.x, shop_view.y, -10.0f});
        eng::Camera::main()->orthographic_size = 1.7f;
        step();
        const eng::Aabb box = obj("BrushHolder/Brush").get<eng::BoxCollider>().world_box().bounds();
        const eng::Vec3 grip{box.min.x + (box.max.x - box.min.x) * g.fx, box.min.y + (box.max.y - box.min.y) * g.fy, 0};
        const float tip_below = grip.y - at("BrushHolder/Brush/Tip").y;
        press(grip);
        step();
        std::vector<float> rows;
        for (const eng::GameObject* m : obj("CandyShop/Masker").children()) rows.push_back(m->transform().position().y);
        std::sort(rows.begin(), rows.end(), std::greater<>());
        rows.erase(std::unique(rows.begin(), rows.end(), [](float a, float b) { return std::abs(a - b) < 0.01f; }), rows.end());
        for (const float row : rows) {
            const float y = std::min(row + tip_below, finger_top);
            for (int k = 0; k <= 24; ++k) {
                move({1.8f + 2.2f * static_cast<float>(k) / 24, y, 0});
                step();
            }
        }
        EXPECT_EQ(RepairingObj::Mask_Count, 33);
        release(at("BrushHolder/Brush"));
        step();
    }
}

// Once the brush is put away the pots have nothing to paint: they take no tap, and a pot's call
// that comes anyway (a tap let go in that very frame) changes nothing and logs nothing.
TEST_F(RepairToolsTest, ThePaintPotsTakeNoTapOnceThePaintingIsDone) {
    ready_brush();
    for (int k = 0; k < 33; ++k) brush_onto("Mask" + std::to_string(k));
    ASSERT_EQ(RepairingObj::Mask_Count, 33);
    run_for(1.1);
    ASSERT_FALSE(obj("BrushHolder/Brush").active_self());
    for (eng::GameObject* pot : obj("BucketHolder/ColorsBucket").children()) {
        SCOPED_TRACE(pot->name());
        EXPECT_FALSE(button_on("BucketHolder/ColorsBucket/" + pot->name()));
        EXPECT_FALSE(pot->get<eng::BoxCollider>().enabled()) << "the tap goes to what is behind";
    }
    send("ColorBucket_Click", 3);
    run_for(1.0);
    EXPECT_FALSE(eng::log().contains("error")) << "nothing to say about it";
    EXPECT_EQ(game::GameManager::Instance().ColorTray, 0) << "the colour painted stays handed on";
}

// The idle hint shows a tool with no mark where to go: taken there, the torch welds the crack and
// the brush paints over the patch its tip is put on.
TEST_F(RepairToolsTest, TheTorchAndTheBrushTakenWhereTheirHintPointsDoTheirWork) {
    bring_in(1, {-1.57f, -2.12f, -2});
    auto& torch = obj("SlideTools/Torch");
    const std::optional<eng::Vec3> weld = torch.get<game::RepairingDrag>().hint_target();
    ASSERT_TRUE(weld.has_value());
    EXPECT_EQ(weld->z, torch.transform().position().z) << "the tool keeps its depth";
    // The torch is placed directly, with no press, so the hinted point alone has to bring the tip
    // into contact.
    torch.transform().set_position(*weld);
    step(10);
    EXPECT_LT(crack(), 1.0f);
    EXPECT_TRUE(sparks());

    ready_brush();
    auto& brush = obj("BrushHolder/Brush");
    for (int k = 0; k < 3; ++k) {
        // The hint is asked for again on each pass because the patch it last pointed to has been
        // painted over and removed.
        const std::optional<eng::Vec3> paint = brush.get<game::RepairingDrag>().hint_target();
        ASSERT_TRUE(paint.has_value());
        brush.transform().set_position(*paint);
        step(2);
        EXPECT_EQ(RepairingObj::Mask_Count, k + 1) << "each hint leads to a patch still there";
    }
}

TEST_F(RepairToolsTest, TheSpinnerTurnsByExactlyTheAngleTheFingerSweepsAroundIt) {
    for (const float sweep : {30.0f, 95.0f, -50.0f}) {
        SCOPED_TRACE(sweep);
        eng::GameObject& spinner = obj("Spinner");
        const eng::Vec3 c = spinner.transform().position();
        // The spinner is not reset between sweeps, so each turn is measured from the angle the
        // last one left.
        const float before = spinner.transform().euler().z;
        const float r = 0.4f, from = 20.0f * 3.14159265f / 180.0f;
        press(c + eng::Vec3{r * std::cos(from), r * std::sin(from), 0});
        step();
        EXPECT_TRUE(eng::log().contains("123"));
        for (int k = 1; k <= 5; ++k) {
            // The sweep is split into five equal moves. For 95 degrees the finger goes from 20 to
            // 39, 58, 77, 96 and 115 degrees.
            const float a = from + sweep * 3.14159265f / 180.0f * static_cast<float>(k) / 5.0f;
            move(c + eng::Vec3{r * std::cos(a), r * std::sin(a), 0});
            step();
        }
        // Wrapping into -180 to 180 keeps a turn across zero readable: from 350 to 20 gives 30,
        // not -330. It works because every sweep is under half a turn.
        const float turned = std::remainder(spinner.transform().euler().z - before, 360.0f);
        EXPECT_NEAR(turned, sweep, 0.5f);  // to the pixel the pointer lands on
        release(c);
        step();
    }
}

TEST_F(RepairToolsTest, TheSunTurnsClockwiseTwentyFiveDegreesASecond) {
    const float before = obj("Scenery/Sun").transform().local_euler().z;
    step(60);
    // Sixty steps make one second, and a falling z angle is a clockwise turn.
    EXPECT_NEAR(obj("Scenery/Sun").transform().local_euler().z - before, -25.0f, 1e-3f);
}

}  // namespace
