/*
 * Checks the camera zooms against a small JSON scene with a camera, a probe and a tool object.
 * Each test starts a zoom, lets engine time run and reads the camera's size and local position,
 * before the expected end and after it. The end callback is tried as a lambda and as a message
 * sent by name, with the tool destroyed in between. A parameterised test then follows the move
 * back under two easings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/camera.hpp"
#include "engine/tween/tween.hpp"
#include "game/levels/common/camera_shot.hpp"
#include "support/engine_fixture.hpp"
#include "support/probe.hpp"

namespace {

using game::level::CameraShot;
using testing_support::Probe;

// The level scenes' camera object "Camera" is the main camera; "Tool" stands for the component
// that starts a zoom-out and is gone before it ends.
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 3.2}]},
  {"name": "Controller", "components": [{"type": "Probe", "label": "c"}]},
  {"name": "Tool", "components": [{"type": "Probe", "label": "tool"}]}
]})";

// Lives outside the fixture so that lambdas without a capture can raise it; SetUp has to clear it,
// or counts would carry over from one test to the next.
int zoom_ends = 0;

class CameraShotTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zoom_ends = 0;
        load_json(kScene);
        step();
    }
    eng::GameObject& camera() { return obj("Camera"); }
    float size() { return camera().get<eng::Camera>().orthographic_size; }
    eng::Vec3 at() { return camera().transform().local_position(); }
};

TEST_F(CameraShotTest, ZoomsInWhileTheCameraMovesAfterItsDelay) {
    // The zoom ends at 1 s, but the move covers sqrt(1.24² + 0.5²), about 1.34 units, after 0.1 s
    // of delay and so ends near 1.44 s. The checks at 0.05, 1.02 and 1.52 s fall on either side of
    // both ends.
    game::level::zoom_camera(camera(), {.size = 1.7f, .seconds = 1, .to = {1.24f, 0.5f}, .speed = 1, .delay = 0.1f},
                             [] { ++zoom_ends; });
    run_for(0.05);
    EXPECT_EQ(at(), (eng::Vec3{0, 0, -10})) << "the move waits out its delay";
    EXPECT_LT(size(), 3.2f) << "the zoom begins at once";
    run_for(0.97);
    EXPECT_FLOAT_EQ(size(), 1.7f);
    EXPECT_EQ(zoom_ends, 1);
    EXPECT_GT(at().x, 0.0f);
    EXPECT_LT(at().x, 1.24f) << "still moving: 1.34 units at speed 1";
    run_for(0.5);
    EXPECT_NEAR(at().x, 1.24f, 1e-4f);
    EXPECT_NEAR(at().y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(at().z, -10.0f) << "z is kept";
    EXPECT_EQ(zoom_ends, 1);
}

TEST_F(CameraShotTest, AByNameCallReachesItsObjectAtTheEndWhenTheStarterIsGone) {
    camera().transform().set_local_position({2, 1, -10});
    game::level::zoom_out(eng::EaseType::Spring, eng::ZoomCallback::send(eng::ObjectRef(obj("Controller")), "Ping"));
    // Destroyed right after the start, so neither the move nor the message may depend on this
    // object living on.
    eng::destroy(obj("Tool"));
    const auto pings = [] { return std::ranges::count(Probe::journal(), std::string("c.Ping")); };
    run_for(1.9);
    EXPECT_EQ(pings(), 0) << "not before the 2 s are over";
    run_for(0.2);
    EXPECT_EQ(pings(), 1);
    EXPECT_FLOAT_EQ(size(), 3.2f);
    EXPECT_EQ(at(), (eng::Vec3{0, 0, -10}));
}

TEST_F(CameraShotTest, AFreeFunctionRunsAtTheEndOfTheZoomOut) {
    camera().transform().set_local_position({2, 1, -10});
    game::level::zoom_out(eng::EaseType::Linear, [] { ++zoom_ends; });
    eng::destroy(obj("Tool"));
    run_for(2.05);
    EXPECT_EQ(zoom_ends, 1);
}

struct EaseCase {
    eng::EaseType ease;
    bool overshoots;
};
void PrintTo(const EaseCase& c, std::ostream* os) { *os << eng::ease_name(c.ease); }

class ZoomOutEaseTest : public CameraShotTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(ZoomOutEaseTest, TheMoveBackFollowsTheGivenEasing) {
    camera().transform().set_local_position({1.5f, 0, -10});
    game::level::zoom_out(GetParam().ease);
    float lowest = 1.5f;
    // The loop has to outlast the zoom-out, since the last check expects the camera back at x = 0.
    for (int i = 0; i < 60; ++i) {
        step();
        lowest = std::min(lowest, at().x);
    }
    // The move runs from 1.5 down to 0, so an x below 0 is an overshoot; the 1e-3 margin keeps
    // rounding from counting as one.
    EXPECT_EQ(lowest < -1e-3f, GetParam().overshoots);
    EXPECT_NEAR(at().x, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Eases, ZoomOutEaseTest,
                         ::testing::Values(EaseCase{eng::EaseType::Linear, false}, EaseCase{eng::EaseType::Spring, true}));

}  // namespace
