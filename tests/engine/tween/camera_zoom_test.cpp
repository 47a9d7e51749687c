/*
 * Drives camera zooms frame by frame and checks the orthographic size, the easing and the moment
 * the finish callback runs. A zoom belongs to no object: it goes on after the component that asked
 * for it is gone, and a new zoom takes over from a running one. The callback comes in several
 * forms (plain function, member, method by name), and the tests remove its receiver midway to see
 * which of them still run. Times are split as "all but one frame, then one step" to pin the exact
 * frame in which a zoom ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "tween_fixture.hpp"
#include "support/probe.hpp"

using testing_support::kFrame;
using testing_support::Probe;

namespace {

// Zooms out when it starts and is removed before the zoom ends, as a tool's trigger is.
class ZoomStarter : public eng::Component {
public:
    // Static, so the counts can still be read after the component is destroyed. They outlive a
    // test as well, which is why SetUp clears them.
    static inline int static_done = 0;
    static inline int member_done = 0;
    static void finished() { ++static_done; }
    void finished_here() { ++member_done; }
    // Read in start(), so it has to be set between adding the component and the next step.
    bool by_member = false;

    void start() override {
        if (by_member)
            eng::tween::zoom_to(3.2f, 2.0f, eng::ZoomCallback::member(*this, &ZoomStarter::finished_here));
        else
            eng::tween::zoom_to(3.2f, 2.0f, &ZoomStarter::finished);
    }
};

// A lambda that captures a pointer does not make a callback without saying so.
int g_calls = 0;
// The lambda without a capture converts silently, like a plain function. The one holding a pointer
// must not, since the pointer could outlive what it points to.
static_assert(std::is_convertible_v<decltype([] { ++g_calls; }), eng::ZoomCallback>);
static_assert(!std::is_convertible_v<decltype([p = &g_calls] { ++*p; }), eng::ZoomCallback>);

class CameraZoomTest : public tween_test::TweenLevelTest {
protected:
    // The base class goes first: it sets up the world and installs the tween system that the
    // camera and the zooms need.
    void SetUp() override {
        TweenLevelTest::SetUp();
        ZoomStarter::static_done = 0;
        ZoomStarter::member_done = 0;
        eng::GameObject& o = world().create("Main Camera");
        o.set_tag("MainCamera");
        camera_ = o.add<eng::Camera>().id();
        cam().orthographic_size = 1.7f;
    }
    // Looks the camera up by id at each call and dereferences the result unchecked, so it must not
    // be called once the camera is destroyed.
    eng::Camera& cam() { return *world().get_as<eng::Camera>(camera_); }
    eng::ComponentId camera_;
};

TEST_F(CameraZoomTest, EasesOutQuadByDefaultAndEndsExactly) {
    eng::tween::zoom_to(3.2f, 1.0f);
    EXPECT_TRUE(eng::tween::is_zooming());
    run_for(0.5);
    EXPECT_NEAR(cam().orthographic_size, 1.7f + 1.5f * 0.75f, 1e-4);  // easeOutQuad(0.5) = 0.75
    // With the 0.5 s above this stops one frame short of the full second, so the next step must be
    // the one that ends the zoom.
    run_for(0.5 - kFrame);
    EXPECT_TRUE(eng::tween::is_zooming());
    step();
    EXPECT_FALSE(eng::tween::is_zooming());
    EXPECT_FLOAT_EQ(cam().orthographic_size, 3.2f);
}

TEST_F(CameraZoomTest, AnotherEasingCanBeNamed) {
    eng::tween::zoom_to(3.2f, 1.0f, {}, "linear");
    run_for(0.5);
    EXPECT_NEAR(cam().orthographic_size, 2.45f, 1e-4);
}

TEST_F(CameraZoomTest, CallbackRunsAfterTheStartingComponentWasRemoved) {
    eng::GameObject& tool = world().create("Cloth");
    auto& starter = tool.add<ZoomStarter>();
    step();
    ASSERT_TRUE(eng::tween::is_zooming());
    eng::destroy(starter);
    run_for(1.0);
    EXPECT_EQ(ZoomStarter::static_done, 0);
    run_for(1.0 - kFrame);
    EXPECT_EQ(ZoomStarter::static_done, 0);
    step();  // two seconds from the frame that asked for it
    EXPECT_EQ(ZoomStarter::static_done, 1);
    EXPECT_FLOAT_EQ(cam().orthographic_size, 3.2f);
    // Another second passes to show that the callback runs once and not again.
    run_for(1.0);
    EXPECT_EQ(ZoomStarter::static_done, 1);
}

TEST_F(CameraZoomTest, AMemberCallbackIsSkippedOnceItsComponentIsGone) {
    eng::GameObject& kept = world().create("Kept");
    kept.add<ZoomStarter>().by_member = true;
    // start() runs in this step, after by_member was set, and so picks the member callback.
    step();
    run_for(2.0);
    EXPECT_EQ(ZoomStarter::member_done, 1);  // still there: it runs

    eng::GameObject& tool = world().create("Cloth");
    auto& gone = tool.add<ZoomStarter>();
    gone.by_member = true;
    step();
    eng::destroy(tool);
    run_for(2.0);
    EXPECT_FALSE(eng::tween::is_zooming());
    EXPECT_EQ(ZoomStarter::member_done, 1);  // its component was removed: skipped, nothing dangles
}

TEST_F(CameraZoomTest, ByNameCallbackReachesItsObjectOnlyIfItStillExists) {
    eng::GameObject& ctl = world().create("Controller");
    ctl.add<Probe>().label = "ctl";
    eng::tween::zoom_to(3.2f, 0.5f, eng::ZoomCallback::send(ctl, "Ping"));
    run_for(0.5);
    // The journal holds "label.method" entries for the whole test, so the count adds up over both
    // zooms.
    auto pings = [] { return std::count(Probe::journal().begin(), Probe::journal().end(), "ctl.Ping"); };
    EXPECT_EQ(pings(), 1);

    eng::tween::zoom_to(1.7f, 0.5f, eng::ZoomCallback::send(ctl, "Ping"));
    eng::destroy(ctl);
    run_for(0.5);
    EXPECT_EQ(pings(), 1);
    EXPECT_FLOAT_EQ(cam().orthographic_size, 1.7f);
}

TEST_F(CameraZoomTest, ANewZoomReplacesTheRunningOneFromWhereItStands) {
    eng::tween::zoom_to(3.2f, 1.0f, [] { ++ZoomStarter::static_done; });
    run_for(0.5);
    const float mid = cam().orthographic_size;
    eng::tween::zoom_to(2.03f, 1.0f, {}, "linear");
    run_for(0.5);
    // The linear zoom starts from where the first stood: mid is 1.7 + 1.5 * 0.75 = 2.825, and
    // halfway to 2.03 is 2.4275.
    EXPECT_NEAR(cam().orthographic_size, (mid + 2.03f) / 2.0f, 1e-4);
    run_for(1.0);
    EXPECT_FLOAT_EQ(cam().orthographic_size, 2.03f);
    EXPECT_EQ(ZoomStarter::static_done, 0);  // the replaced zoom's callback never runs
}

TEST_F(CameraZoomTest, ACallbackMayStartTheNextZoom) {
    eng::tween::zoom_to(3.2f, 0.5f, [] { eng::tween::zoom_to(1.7f, 0.5f); });
    run_for(0.5);
    // The size is still exactly 3.2: the zoom started inside the callback is under way but has not
    // moved the camera in this frame.
    EXPECT_FLOAT_EQ(cam().orthographic_size, 3.2f);
    EXPECT_TRUE(eng::tween::is_zooming());
    run_for(0.5);
    EXPECT_FLOAT_EQ(cam().orthographic_size, 1.7f);
}

TEST_F(CameraZoomTest, WithoutACameraItLogsAndDoesNothing) {
    eng::destroy(cam().game_object());
    step();
    eng::tween::zoom_to(3.2f, 1.0f, [] { ++ZoomStarter::static_done; });
    EXPECT_FALSE(eng::tween::is_zooming());
    EXPECT_TRUE(eng::log().contains("no main camera"));
    // Runs past the whole duration, so a callback that was merely late would show up too.
    run_for(1.0);
    EXPECT_EQ(ZoomStarter::static_done, 0);
}

}  // namespace
