/*
 * Follows the level controller from the start of the scene to the moment a tool is ready to use:
 * counters cleared, taps that are refused or accepted, the camera's zoom, and the tool sliding in.
 * Tests that need a later piece of equipment open it by hand and set the controller's c to the
 * tool before the wanted one, so they need not play the earlier pieces. The expected places,
 * speeds and camera positions come from the stage table, so a change there moves the expectations
 * too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cleaning_kit.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/shapes.hpp"
#include "engine/render/sprite.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/cleaning/cleaning_stages.hpp"
#include "game/levels/common/stage.hpp"
#include "game/shell/touch_button.hpp"
#include "support/pointer.hpp"

namespace cleaning_test {
namespace {

// Half the height of the view in world units, so smaller is closer: 3.2 shows the whole scene and
// 1.7 is the close-up.
float zoom() { return eng::Camera::main()->orthographic_size; }

constexpr const char* kHome = "HomeCorner/HomeBtn";

TEST_F(CleaningTest, TheSceneStartClearsTheCountersLeftFromAnEarlierVisit) {
    // SetUp has already zeroed both counters, so they are made non-zero here; otherwise the zeros
    // below would prove nothing about the scene's start.
    game::CleaningObj::binCount = 4;
    game::CleaningObj::Clean = 2;
    load_scene("Cleaning");
    step();
    EXPECT_EQ(game::CleaningObj::binCount, 0);
    EXPECT_EQ(game::CleaningObj::Clean, 0);
    EXPECT_TRUE(controller().once) << "set at the start, so the intro asks for no ad";
    EXPECT_EQ(particles_playing_under("FinalParticles"), 1) << "the level opens with a burst";
}

TEST_F(CleaningTest, TappingTheSlideBeforeTheTrashIsInDoesNothing) {
    start_level();
    tap("Equipment/Slide");
    run_for(2.0);
    // -1 stands before the first tool, so the first call of Adding brings tool 0.
    EXPECT_EQ(controller().c, -1) << "no tool came";
    EXPECT_FLOAT_EQ(zoom(), 3.2f);
    EXPECT_FALSE(obj("Equipment/Slide").get<game::TouchButton>().enabled());
}

TEST_F(CleaningTest, TheHomeButtonGoesToTheMenu) {
    start_level();
    tap(kHome);
    ASSERT_NE(step_until([&] { return scene() == "1Mainmenu"; }, 60), -1);
}

TEST_F(CleaningTest, HomeStaysInItsCornerThroughEveryCloseUp) {
    // How wide the home button's hit area is drawn on the screen.
    auto home_pixels_across = [&] {
        // Both ends of the box's middle line are turned into screen pixels. World units would not
        // do, because the same world width covers more pixels when zoomed in.
        const eng::OrientedBox box = obj(kHome).get<eng::BoxCollider>().world_box();
        const eng::Vec2 a = testing_support::screen_of({box.center.x - box.half_u.x, box.center.y, 0});
        const eng::Vec2 b = testing_support::screen_of({box.center.x + box.half_u.x, box.center.y, 0});
        return b.x - a.x;
    };
    for (std::size_t k = 0; k < game::cleaning::kStages.size(); ++k) {
        const game::cleaning::Stage& stage = game::cleaning::kStages[k];
        SCOPED_TRACE(stage.equipment);
        // Each pass ends in the menu, so the next needs a fresh scene. TearDown comes first to
        // close the running fixture, and the test framework's own TearDown closes the last one.
        TearDown();
        SetUp();
        start_level();
        // Measured before the tap, while the view is still wide, as the reference for the
        // close-up.
        const eng::Vec2 corner = testing_support::screen_of(obj(kHome).transform().position());
        const float across = home_pixels_across();
        game::level::set_tappable(stage.equipment, true);
        // With four tools a stage, stage 1 sets c to 3, and the tap then brings tool 4, the first
        // of its own.
        controller().c = static_cast<int>(k) * game::cleaning::kToolsPerStage - 1;
        tap("Equipment/" + std::string(stage.equipment));
        run_for(3.0);
        // Without a real zoom the corner checks below would pass whatever the button did.
        ASSERT_LT(zoom(), 3.0f) << "zoomed in";
        const eng::Vec2 now = testing_support::screen_of(obj(kHome).transform().position());
        EXPECT_NEAR(now.x, corner.x, 1.0f);
        EXPECT_NEAR(now.y, corner.y, 1.0f);
        EXPECT_NEAR(home_pixels_across(), across, 1.0f);
        // The button must also still take a tap at its close-up place, not just look right.
        tap(kHome);
        ASSERT_NE(step_until([&] { return scene() == "1Mainmenu"; }, 60), -1);
    }
}

// Each piece of equipment: a tap zooms onto it, and 1.5 s later its first tool slides in.
class EquipmentRoutine : public CleaningTest, public ::testing::WithParamInterface<int> {};

TEST_P(EquipmentRoutine, ATapZoomsOntoTheEquipmentAndItsFirstToolSlidesIn) {
    const game::cleaning::Stage& stage = game::cleaning::kStages[static_cast<std::size_t>(GetParam())];
    const int first_tool = GetParam() * game::cleaning::kToolsPerStage;
    start_level();
    game::level::set_tappable(stage.equipment, true);
    // Shown by hand, so that the check after the tap can see it being hidden.
    game::level::show_indicator(stage.indicator);
    controller().c = first_tool - 1;

    tap("Equipment/" + std::string(stage.equipment));
    EXPECT_FALSE(obj("Equipment/" + std::string(stage.equipment)).get<game::TouchButton>().enabled())
        << "tapped once, it cannot start again";
    EXPECT_FALSE(obj("Indicators").child(static_cast<std::size_t>(stage.indicator)).active_self());
    EXPECT_LT(zoom(), 3.2f) << "zooming in";

    eng::GameObject& tool = *controller().Drag.at(static_cast<std::size_t>(first_tool));
    EXPECT_FALSE(tool.active_self()) << "the tool waits for the zoom";
    // 120 frames are two seconds, enough for the 1.5 s wait.
    ASSERT_NE(step_until([&] { return tool.active_self(); }, 120), -1);
    EXPECT_EQ(controller().c, first_tool);
    EXPECT_FLOAT_EQ(zoom(), 1.7f);

    // It slides in at its group's speed, and can be dragged only once it has arrived.
    const eng::Vec3 from = tool.transform().local_position();
    // The distance is measured from where the tool appears, and over the speed it gives the
    // expected time. A way of 3 units at speed 2 would take 1.5 s, or 90 frames, and 87 to 93
    // would pass.
    const float distance = std::hypot(stage.tool_point.x - from.x, stage.tool_point.y - from.y);
    const int frames = step_until([&] { return draggable(tool); }, 300);
    ASSERT_NE(frames, -1);
    EXPECT_NEAR(frames / 60.0, distance / stage.tool_speed, 3.0 / 60.0);
    EXPECT_NEAR(tool.transform().local_position().x, stage.tool_point.x, 1e-4f);
    EXPECT_NEAR(tool.transform().local_position().y, stage.tool_point.y, 1e-4f);
    EXPECT_NE(tool.try_get<game::selectEffect>(), nullptr) << "and it pulses";

    // The camera may still be travelling when the tool arrives, so its place is checked after more
    // time; z must stay at -10 throughout.
    run_for(3.0);
    const eng::Vec3 cam = obj("Camera").transform().local_position();
    EXPECT_NEAR(cam.x, stage.camera.x, 1e-3f);
    EXPECT_NEAR(cam.y, stage.camera.y, 1e-3f);
    EXPECT_FLOAT_EQ(cam.z, -10.0f);
}

TEST_P(EquipmentRoutine, EveryToolWaitsWholeInsideTheZoomedView) {
    const game::cleaning::Stage& stage = game::cleaning::kStages[static_cast<std::size_t>(GetParam())];
    start_level();
    game::level::set_tappable(stage.equipment, true);
    controller().c = GetParam() * game::cleaning::kToolsPerStage - 1;
    tap("Equipment/" + std::string(stage.equipment));
    run_for(4.0);  // zoomed in, the camera at rest
    const eng::Camera& cam = *eng::Camera::main();
    const eng::Vec3 eye = cam.game_object().transform().position();
    // The orthographic size is half the view's height, so at 1.7 the view is 3.4 units tall, and
    // the aspect ratio gives the width.
    const float half_h = cam.orthographic_size, half_w = half_h * cam.aspect;
    for (int k = 0; k < game::cleaning::kToolsPerStage; ++k) {
        eng::GameObject& tool = *controller().Drag.at(static_cast<std::size_t>(GetParam() * 4 + k));
        // The waiting place is worked out from the parent's position and not read from the tool,
        // because only the stage's first tool has been brought in by now.
        const eng::Vec3 frame = tool.parent()->transform().position();
        const eng::Vec2 at{frame.x + stage.tool_point.x, frame.y + stage.tool_point.y};
        // At the top of its pulse the picture is a tenth larger than its scale.
        const float grown = tool.transform().local_scale().x + 0.1f;
        // Half the picture at its largest: at a scale of 1.0 it reaches 0.55 of its size to each
        // side of the centre.
        const eng::Vec2 half = tool.get<eng::Sprite>().local_size() * (0.5f * grown);
        EXPECT_GE(at.x - half.x, eye.x - half_w) << tool.name();
        EXPECT_LE(at.x + half.x, eye.x + half_w) << tool.name();
        EXPECT_GE(at.y - half.y, eye.y - half_h) << tool.name();
        EXPECT_LE(at.y + half.y, eye.y + half_h) << tool.name();
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, EquipmentRoutine, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(game::cleaning::kStages[static_cast<std::size_t>(info.param)].equipment);
                         });

}  // namespace
}  // namespace cleaning_test
