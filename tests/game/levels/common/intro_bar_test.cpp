/*
 * Runs the intro bar through a probe controller built from a JSON scene, stepping frames and
 * reading back panel visibility, bar width and log lines. The probe's start shows the panel, its
 * update grows the bar, and the probe records the frame and width at which the ad and the finish
 * callback fire. Widths given in the scene choose the case: 0 runs the whole growth, 2.0 begins
 * past the end. Frame counts rest on 60 steps a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/log.hpp"
#include "engine/render/sprite.hpp"
#include "game/levels/common/intro_bar.hpp"
#include "level_kit.hpp"
#include "support/engine_fixture.hpp"

namespace {

using level_test::IntroProbeObj;

// The intro panel (hidden until the controller starts it) with its bar at `width`.
std::string scene(float width, bool once) {
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Intro", "active": false, "children": [
        {"name": "Bar", "components": [{"type": "Sprite", "sprite": "common/bar", "drawSize": [)" +
           std::to_string(width) + R"(, 0.28]}]}]},
      {"name": "Controller", "components": [
        {"type": "IntroProbeObj", "Obj": "Intro", "bar": "Intro/Bar", "once": )" +
           (once ? "true" : "false") + "}]}]}";
}

class IntroBarTest : public testing_support::EngineTest {
protected:
    // The component types must be registered before load_json, because the scene names them by
    // string.
    void SetUp() override {
        EngineTest::SetUp();
        level_test::register_components();
    }
    IntroProbeObj& controller() { return obj("Controller").get<IntroProbeObj>(); }
    eng::Vec2 bar_size() { return obj("Intro/Bar").get<eng::Sprite>().draw_size; }
    bool panel_shown() { return obj("Intro").active_self(); }
    // Counts whole-line matches over the entire log, so the expected numbers hold only if the log
    // has no such lines from before the test.
    long count_lines(const std::string& line) {
        const auto& lines = eng::log().lines();
        return std::count(lines.begin(), lines.end(), line);
    }
};

TEST_F(IntroBarTest, FromWidthZeroThePanelStaysAboutThreePointSixSeconds) {
    load_json(scene(0, false));
    int frames = 0;
    step();
    ++frames;
    EXPECT_TRUE(panel_shown()) << "the start step shows the panel";
    while (panel_shown() && frames < 1000) {
        step();
        ++frames;
    }
    // 0.5 units a second up to just past 1.8, then the frame that finds it past hides it.
    EXPECT_GE(frames, 217);
    // At 0.5 / 60 a frame, 216 frames reach 1.8, one more goes past it and the next hides the
    // panel: 218, with one frame either way for float rounding.
    EXPECT_LE(frames, 219);
    EXPECT_GT(bar_size().x, 1.8f);
    EXPECT_LE(bar_size().x, 1.8f + 0.5f / 60.0f + 1e-4f);
    EXPECT_FLOAT_EQ(bar_size().y, 0.28f);
    EXPECT_FALSE(controller().isOk);
    // Equal counts mean the bar is stepped in the start frame and in the hiding frame as well.
    EXPECT_EQ(count_lines("progress bar working.."), frames);
    EXPECT_EQ(count_lines("in else"), 1);
    ASSERT_EQ(controller().finished.size(), 1u);

    step(30);  // the bar is left alone from now on
    EXPECT_EQ(count_lines("progress bar working.."), frames);
    EXPECT_LE(bar_size().x, 1.8f + 0.5f / 60.0f + 1e-4f);
}

TEST_F(IntroBarTest, TheAdIsAskedForOnceInTheFrameTheBarReachesNineTenths) {
    load_json(scene(0, false));
    run_for(4.0);
    ASSERT_EQ(controller().ads.size(), 1u);
    const float at = controller().ads[0].width;
    EXPECT_GE(at, 0.9f);
    EXPECT_LT(at - 0.5f / 60.0f, 0.9f) << "the first frame at 0.9 or more, not a later one";
    // 0.9 units at 0.5 a second take 1.8 s, about frame 108; the tolerance is three frames.
    EXPECT_NEAR(static_cast<double>(controller().ads[0].frame) / 60.0, 1.8, 0.05);
    EXPECT_TRUE(controller().once);
}

TEST_F(IntroBarTest, ABarWiderThanItsEndIsHiddenInTheFirstFrameWhichAlsoAsksForTheAd) {
    load_json(scene(2.0f, false));
    // One step runs both start and update: the panel is shown and hidden again within it, since
    // 2.0 is past 1.8 as well as 0.9.
    step();
    EXPECT_FALSE(panel_shown());
    EXPECT_FLOAT_EQ(bar_size().x, 2.0f) << "not grown";
    ASSERT_EQ(controller().ads.size(), 1u);
    ASSERT_EQ(controller().finished.size(), 1u);
    EXPECT_EQ(controller().ads[0].frame, controller().finished[0].frame);
    EXPECT_EQ(count_lines("in else"), 1);
}

TEST_F(IntroBarTest, WithOnceAlreadySetNoAdIsAskedFor) {
    load_json(scene(0, true));
    run_for(4.0);
    EXPECT_FALSE(panel_shown());
    EXPECT_TRUE(controller().ads.empty());
}

}  // namespace
