/*
 * Tests the component that moves an object in simple repeating ways, either while a named
 * parameter is true or as an idle motion. Each test loads one knife whose Animator fields come
 * from JSON, runs frames, and compares the transform with its rest pose. The motions swing around
 * the pose the object had when they began, and that pose must come back at once when the parameter
 * is cleared or the component is disabled or hidden, before another frame has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/render/animator.hpp"
#include "support/engine_fixture.hpp"

using testing_support::EngineTest;

namespace {

class AnimatorTest : public EngineTest {
protected:
    // "Knife" at (1, 2) turned 10 degrees, scale 2, with an Animator of the given fields.
    eng::Animator& load_knife(const std::string& fields, bool enabled = true) {
        // Pastes the fields into the JSON as text, so they must be key and value pairs without
        // outer braces; a comma is added only if there are any. The pose has no zeros in x, y or
        // turn, so resetting to defaults would not pass for restoring it.
        load_json(R"({"objects": [{"name": "Knife", "position": [1, 2, 0], "rotation": [0, 0, 10], "scale": [2, 2, 1],
            "components": [{"type": "Animator", "enabled": )" +
                  std::string(enabled ? "true" : "false") + (fields.empty() ? "" : ", ") + fields + "}]}]}");
        return obj("Knife").get<eng::Animator>();
    }
    eng::Transform& knife() { return obj("Knife").transform(); }

    // The smallest and largest value of `read` seen over `seconds` of frames.
    template <typename Read>
    std::pair<float, float> range_over(double seconds, Read read) {
        float lo = read(), hi = read();
        // Measured in game time, and read once before the first step too. The span should cover at
        // least one whole period, or an extreme may be missed.
        const double end = engine().time().time + seconds;
        while (engine().time().time < end) {
            step();
            lo = std::min(lo, read());
            hi = std::max(hi, read());
        }
        return {lo, hi};
    }
};

TEST_F(AnimatorTest, AParameterSawsTheObjectAlongXAndPutsItBackWhenCleared) {
    eng::Animator& a = load_knife(R"("parameter": "Cutting", "motion": "slideX", "amplitude": 0.3, "period": 0.4)");
    step(10);
    EXPECT_FALSE(a.animating()) << "nothing moves until the parameter is set";
    EXPECT_EQ(knife().local_position(), (eng::Vec3{1, 2, 0}));

    a.set_bool("Cutting", true);
    EXPECT_TRUE(a.get_bool("Cutting"));
    // Two full periods of 0.4 seconds, enough to reach both ends, 0.7 and 1.3.
    const auto [lo, hi] = range_over(0.8, [&] { return knife().local_position().x; });
    EXPECT_NEAR(lo, 1 - 0.3f, 0.02);
    EXPECT_NEAR(hi, 1 + 0.3f, 0.02);
    EXPECT_EQ(knife().local_position().y, 2) << "only x saws";
    EXPECT_EQ(knife().local_euler().z, 10);

    // An eighth of a period takes the knife away from its rest place, so clearing the parameter
    // really has something to put back.
    run_for(0.05);
    a.set_bool("Cutting", false);
    // No step in between: set_bool() itself must restore the position.
    EXPECT_EQ(knife().local_position(), (eng::Vec3{1, 2, 0})) << "back at rest at once, not a frame later";
    step(5);
    EXPECT_EQ(knife().local_position(), (eng::Vec3{1, 2, 0}));
    EXPECT_FALSE(a.animating());
}

TEST_F(AnimatorTest, EachMotionMovesOnlyItsOwnChannelAndRestoresIt) {
    struct Case {
        const char* kind;
        float amplitude;
        eng::Vec3 pos_swing, rot_swing, scale_swing;  // the largest distance from rest seen per axis
    };
    const Case cases[] = {
        {"wobble", 8, {0, 0, 0}, {0, 0, 8}, {0, 0, 0}},
        {"slideX", 0.5f, {0.5f, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"slideY", 0.5f, {0, 0.5f, 0}, {0, 0, 0}, {0, 0, 0}},
        {"pulse", 0.1f, {0, 0, 0}, {0, 0, 0}, {0.2f, 0.2f, 0}},  // a tenth of the rest scale of 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The old engine is destroyed before the new one is built. Assigning directly would
        // construct the second while the first was still alive.
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>(config(), eng::desktop::install());
        eng::Animator& a = load_knife(std::string(R"("parameter": "On", "period": 0.5, "motion": ")") + c.kind +
                                      R"(", "amplitude": )" + std::to_string(c.amplitude));
        // The rest pose is read before the parameter is set, as the swings are measured from it.
        const eng::Vec3 p0 = knife().local_position(), r0 = knife().local_euler(), s0 = knife().local_scale();
        a.set_bool("On", true);
        eng::Vec3 dp{}, dr{}, ds{};
        for (int i = 0; i < 60; ++i) {
            step();
            // Keeps the largest distance from rest seen so far on each axis, whichever its sign.
            auto grow = [](eng::Vec3& m, eng::Vec3 d) {
                m = {std::max(m.x, std::fabs(d.x)), std::max(m.y, std::fabs(d.y)), std::max(m.z, std::fabs(d.z))};
            };
            grow(dp, knife().local_position() - p0);
            grow(dr, knife().local_euler() - r0);
            grow(ds, knife().local_scale() - s0);
        }
        auto near = [](eng::Vec3 got, eng::Vec3 want, float tol) {
            return std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol && std::fabs(got.z - want.z) <= tol;
        };
        // A channel that should stay still gets a tolerance of 0, so the slightest stray movement
        // fails; one that should swing gets a little room, since frames may not land exactly on
        // the peak.
        EXPECT_TRUE(near(dp, c.pos_swing, c.pos_swing.x + c.pos_swing.y > 0 ? 0.02f : 0)) << dp.x << "," << dp.y << "," << dp.z;
        EXPECT_TRUE(near(dr, c.rot_swing, c.rot_swing.z > 0 ? 0.2f : 0)) << dr.z;
        EXPECT_TRUE(near(ds, c.scale_swing, c.scale_swing.x > 0 ? 0.01f : 0)) << ds.x << "," << ds.y;
        a.set_bool("On", false);
        EXPECT_EQ(knife().local_position(), p0);
        EXPECT_EQ(knife().local_euler(), r0);
        EXPECT_EQ(knife().local_scale(), s0);
    }
}

TEST_F(AnimatorTest, TheIdleMotionRunsOnlyWhileTheComponentIsEnabledAndShown) {
    eng::Animator& a = load_knife(R"("idle": "wobble", "idleAmplitude": 6, "idlePeriod": 1)", false);
    step(30);
    EXPECT_EQ(knife().local_euler().z, 10) << "a locked button stands still";

    a.set_enabled(true);
    // One whole period of a 6 degree wobble around the rest angle of 10, so from 4 to 16.
    const auto [lo, hi] = range_over(1.0, [&] { return knife().local_euler().z; });
    EXPECT_NEAR(lo, 4, 0.1);
    EXPECT_NEAR(hi, 16, 0.1);

    run_for(0.3);
    a.set_enabled(false);
    EXPECT_EQ(knife().local_euler().z, 10);

    // Enabled and moving again first, so that it is the hiding below that has to bring the angle
    // back.
    a.set_enabled(true);
    run_for(0.3);
    obj("Knife").set_active(false);
    EXPECT_EQ(knife().local_euler().z, 10) << "hiding gives the rest pose back too";
}

TEST_F(AnimatorTest, TheRestPoseIsWhereTheObjectStandsWhenTheMotionBegins) {
    eng::Animator& a = load_knife(R"("parameter": "Cutting", "motion": "slideX", "amplitude": 0.3, "period": 0.4)");
    // Moved after loading but before the motion begins, so the rest pose must be this one and not
    // the (1, 2) from the JSON.
    knife().set_local_position({-3, 0.5f, 0});  // placed by the level before the cut
    a.set_bool("Cutting", true);
    // A quarter of the 0.4 second period brings the slide to its peak, x = -3 + 0.3 = -2.7.
    run_for(0.1);
    EXPECT_NEAR(knife().local_position().x, -3 + 0.3f, 0.02);
    // x is written back unchanged and only y really moves, as if other code placed the object
    // during the motion.
    knife().set_local_position({knife().local_position().x, 4, 0});  // another channel moved meanwhile
    a.set_bool("Cutting", false);
    // x returns to -3 while y keeps its 4: the restore may touch only the channel that the motion
    // drives.
    EXPECT_EQ(knife().local_position(), (eng::Vec3{-3, 4, 0}));
}

TEST_F(AnimatorTest, IdleAndParameterMotionsOnOneChannelAddUp) {
    eng::Animator& a = load_knife(
        R"("idle": "wobble", "idleAmplitude": 5, "idlePeriod": 2, "parameter": "Shake", "motion": "wobble",
           "amplitude": 5, "period": 2)");
    run_for(0.5);
    EXPECT_NEAR(knife().local_euler().z, 15, 0.05) << "a quarter period of the idle wobble";
    // The shake starts its own period here and does not join the idle wobble's. After another 0.5
    // seconds idle adds 0 and shake adds 5, so 10 + 0 + 5 = 15.
    a.set_bool("Shake", true);
    run_for(0.5);
    // idle at half a period (0), shake at a quarter (+5)
    EXPECT_NEAR(knife().local_euler().z, 15, 0.1);
    // Only the shake's share goes away. The idle wobble is at half a period, where it adds
    // nothing, so the angle reads 10 though the motion has not stopped.
    a.set_bool("Shake", false);
    EXPECT_NEAR(knife().local_euler().z, 10, 0.1) << "the idle wobble goes on from the rest pose";
    EXPECT_TRUE(a.animating());
}

TEST_F(AnimatorTest, ParametersAreFalseUntilSetAndCanStartTrue) {
    eng::Animator& a = load_knife(R"("parameter": "Saw", "motion": "slideX", "initiallyTrue": ["Saw"])", false);
    EXPECT_TRUE(a.get_bool("Saw"));
    // Asking for a name that was never set is no error, and setting one that the JSON does not
    // mention works too.
    EXPECT_FALSE(a.get_bool("Unknown"));
    a.set_bool("Other", true);
    EXPECT_TRUE(a.get_bool("Other"));
    step(5);
    EXPECT_FALSE(a.animating()) << "a disabled controller keeps its parameters but moves nothing";
    // The parameter was already true while the component was disabled, so enabling is enough to
    // start the motion, without another set_bool().
    a.set_enabled(true);
    step(5);
    EXPECT_TRUE(a.animating());
}

}  // namespace
