#include "game/frontend/loading_sceen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/sprite.hpp"
#include "frontend_kit.hpp"

namespace {

using game::loadingSceen;

class LoadingSceenTest : public frontend_test::FrontendTest {
protected:
    loadingSceen& loader() { return obj("Loader").get<loadingSceen>(); }
    float shown_width(const std::string& fill = "BarFill") { return obj(fill).get<eng::Sprite>().clip_rect[2]; }
};

TEST_F(LoadingSceenTest, HidesTheMenuAndTheDialogBoxAndRocksTheLogoOneDegree) {
    load_scene("Loading");
    step();
    EXPECT_FALSE(obj("Menu").active_self());
    EXPECT_FALSE(obj("ExitBox").active_self());
    // Two degrees a second: down to -1 in 0.5 s, back up in the next 0.5 s, and on.
    float lowest = 0, highest = -1;
    double lowest_at = 0;
    for (int i = 0; i < 90; ++i) {
        step();
        const float z = obj("LogoL").transform().euler().z;
        if (z < lowest) lowest = z, lowest_at = engine().time().time;
        if (i > 45) highest = std::max(highest, z);
    }
    EXPECT_NEAR(lowest, -1.0f, 1e-3f);
    EXPECT_NEAR(lowest_at, 0.5, 2.5 / 60);
    EXPECT_NEAR(highest, 0.0f, 1e-3f);
}

TEST_F(LoadingSceenTest, FillsTheBarAndLoadsTheLevelSelectInTheFirstFrameThatFindsItFull) {
    load_scene("Loading");
    step();
    run_for(1.0 - 1.0 / 60);
    EXPECT_NEAR(shown_width(), 0.4f, 1e-3f);

    double full_at = -1;  // the frame whose step brought f to 1
    float last_width = 0;
    while (scene() == "Loading" && engine().time().time < 5) {
        const double frame_time = engine().time().time + 1.0 / 60;
        last_width = shown_width();
        step();
        if (scene() != "Loading") {
            EXPECT_EQ(scene(), "5Selection");
            EXPECT_GT(full_at, 0) << "the load came before the bar was full";
            EXPECT_NEAR(frame_time, full_at + 1.0 / 60, 1e-6) << "the load waits one frame after the fill";
            EXPECT_NEAR(frame_time, 2.5 + 1.0 / 60, 1e-9) << "the first frame after 2.5 s";
            break;
        }
        if (full_at < 0 && loader().f >= 1.0f) full_at = frame_time;
    }
    EXPECT_EQ(scene(), "5Selection");
    // The last rectangle may be wider than 1 by up to one frame's step.
    EXPECT_GE(last_width, 1.0f);
    EXPECT_LE(last_width, 1.0f + 0.4f / 60 + 1e-5f);
}

// 2.5 s is a whole number of frames at each of these rates; the load comes in the frame after.
TEST_F(LoadingSceenTest, AtASteadyRateTheLoadComesInTheFirstFrameAfterTwoAndAHalfSeconds) {
    for (const int hz : {30, 50, 60, 90, 120, 144}) {
        TearDown();
        SetUp();
        load_scene("Loading");
        int frames = 0;
        while (scene() == "Loading" && frames < 1000) {
            engine().frame(1.0 / hz);
            ++frames;
        }
        EXPECT_EQ(frames, hz * 5 / 2 + 1) << hz << " frames a second";
    }
}

// Without a build list the load by index never arrives, so every request shows in the log.
TEST_F(LoadingSceenTest, AsksForTheLoadOnceEvenWhenTheSceneNeverArrives) {
    load_json(R"({"objects": [
      {"name": "Loader", "components": [{"type": "loadingSceen", "fill": "Fill", "menObj": "Menu", "exitBox": "Box"}]},
      {"name": "LogoL"}, {"name": "Menu"}, {"name": "Box"},
      {"name": "Fill", "components": [{"type": "Sprite", "sprite": "frontend/loading_fill", "clipRect": [0, 0, 0, 1]}]}]})");
    run_for(6);
    int requests = 0;
    for (const auto& line : eng::log().lines()) requests += line.find("scene build index 1") != std::string::npos ? 1 : 0;
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(loader().isOk);
    EXPECT_LT(shown_width("Fill"), 1.0f + 0.4f / 60 + 1e-5f);  // the bar stopped with the request
}

TEST_F(LoadingSceenTest, AMissingLogoEndsTheStartBeforeTheBarRuns) {
    load_json(R"({"objects": [
      {"name": "Loader", "components": [{"type": "loadingSceen", "fill": "Fill", "menObj": "Menu", "exitBox": "Box"}]},
      {"name": "Menu"}, {"name": "Box"},
      {"name": "Fill", "components": [{"type": "Sprite", "sprite": "frontend/loading_fill"}]}]})");
    run_for(3);
    EXPECT_FALSE(obj("Menu").active_self());
    EXPECT_FALSE(loader().isOk);
    EXPECT_TRUE(logged("LogoL"));
}

}  // namespace
