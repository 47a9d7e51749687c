/*
 * Walks the test-only level through its own steps in one pass: box, sponge, bin, part and the zoom
 * back out. The order matters, since a tool becomes draggable only after the step before it, so
 * the test waits for that before dragging. Progress is read from the controller's c, 0 for the
 * sponge and 1 for the part.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/core/camera.hpp"
#include "game/effects/tween_effects.hpp"
#include "support/scene_fixture.hpp"
#include "trial_level.hpp"

namespace {

// The test-only level's own steps; what every level shares is in the contract suite.
class TrialLevelTest : public testing_support::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        trial::register_components();
        // The flag is static and survives the scene, so it is cleared before the level loads.
        trial::TrialObj::next = false;
        load_fixture("TrialLevel");
        step();
    }
    float zoom() { return eng::Camera::main()->orthographic_size; }
    bool draggable(const std::string& path) {
        // The drag component may not be there yet; that counts as not draggable, so the check can
        // be polled.
        auto* d = obj(path).try_get<trial::TrialDrag>();
        return d && d->started();
    }
};

TEST_F(TrialLevelTest, TheBoxZoomsInOnceAndBringsTheSpongeThenTheBinBringsThePart) {
    ASSERT_TRUE(obj("Indicators/ToBox").active_self());
    tap("Box");
    run_for(1.2);
    EXPECT_FLOAT_EQ(zoom(), 1.7f);
    EXPECT_FALSE(obj("Indicators/ToBox").active_self());
    EXPECT_FALSE(obj("Box").get<eng::Collider>().enabled());
    ASSERT_NE(step_until([&] { return draggable("Tools/Sponge"); }), -1);
    EXPECT_NE(obj("Tools/Sponge").try_get<game::selectEffect>(), nullptr);

    tap("Box");  // switched off with its collider: nothing starts again
    run_for(1.5);
    // A second run of the box's routine would have raised this to 1.
    EXPECT_EQ(obj("Controller").get<trial::TrialObj>().c, 0);

    drag(obj("Tools/Sponge").transform().position(), {2.5f, -1, 0});
    EXPECT_FALSE(obj("Tools/Sponge").active_self()) << "dropped into the bin at once";
    EXPECT_EQ(obj("Controller").get<trial::TrialObj>().c, 1);
    ASSERT_NE(step_until([&] { return draggable("Tools/Part"); }), -1);

    drag(obj("Tools/Part").transform().position(), obj("PPart").transform().position());
    EXPECT_FALSE(obj("Tools/Part").active_self());
    run_for(2.1);
    EXPECT_FLOAT_EQ(zoom(), 3.2f);
    // Zooming in had aimed the camera at x 0.5, so the zoom-out must restore its position as well
    // as its size.
    EXPECT_EQ(obj("Camera").transform().local_position(), (eng::Vec3{0, 0, -10}));
}

}  // namespace
