/*
 * Casts rays through small sets of boxes and checks which colliders are hit, in what order and how
 * far away. Rays are mostly given by their origin alone and run towards larger z, as the hits
 * show. No test steps the engine first, so the answers must come from the objects as they stand at
 * the moment of the call. names() turns hits into object names, so one comparison covers both
 * order and membership.
 */
#include <gtest/gtest.h>

#include "physics_test_kit.hpp"

namespace {

using eng::Vec3;
using physics_test::make_box;

class RaycastTest : public physics_test::PhysicsLevelTest {
protected:
    std::vector<std::string> names(const std::vector<eng::RayHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.game_object().name());
        return out;
    }
};

TEST_F(RaycastTest, EveryHitNearestFirstWithDistanceAndPoint) {
    make_box(world(), "Far", {0, 0, 5}, {1, 1, 2});                 // z 4 .. 6
    make_box(world(), "Near", {0.4f, 0, -1}, {1, 1, 0.2f}, false);  // z -1.1 .. -0.9, not a trigger
    make_box(world(), "Middle", {-0.3f, 0.2f, 0}, {1, 1, 0.2f});    // z -0.1 .. 0.1
    make_box(world(), "Missed", {2, 0, 0});
    make_box(world(), "Behind", {0, 0, -20});                        // behind the camera
    const auto hits = physics().raycast_all(eng::Ray{{0, 0, -10}});
    ASSERT_EQ(names(hits), (std::vector<std::string>{"Near", "Middle", "Far"}));
    // Distance runs from the origin at z -10 to the face the ray enters: Near's at -1.1 gives 8.9,
    // and Far's at 4 gives 14.
    EXPECT_NEAR(hits[0].distance, 8.9f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 9.9f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 14.0f, 1e-4f);
    EXPECT_NEAR(hits[2].point.z, 4.0f, 1e-4f);
    // The point lies on the ray, so its x is the ray's 0 and not Middle's centre at -0.3.
    EXPECT_EQ(hits[1].point.x, 0.0f);
    EXPECT_EQ(hits[1].object, obj("Middle").id());
    EXPECT_EQ(hits[1].collider, &obj("Middle").get<eng::BoxCollider>());

    // The second argument limits the distance: 10 keeps Middle at 9.9 and drops Far at 14.
    EXPECT_EQ(names(physics().raycast_all(eng::Ray{{0, 0, -10}}, 10.0f)), (std::vector<std::string>{"Near", "Middle"}));
    EXPECT_EQ(physics().raycast(eng::Ray{{0, 0, -10}})->game_object().name(), "Near");
    EXPECT_FALSE(physics().raycast(eng::Ray{{9, 9, -10}}).has_value());
}

TEST_F(RaycastTest, RayStartingInsideABoxHitsItAtDistanceZero) {
    make_box(world(), "Around", {0, 0, 0}, {1, 1, 4});
    const auto hits = physics().raycast_all(eng::Ray{{0, 0, 0.5f}});
    ASSERT_EQ(hits.size(), 1u);
    // The box spans z -2 to 2 around the origin at 0.5, so the hit point is the origin itself and
    // not a face of the box.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point.z, 0.5f);
}

TEST_F(RaycastTest, OnlyCollidersThatTakePartAreHit) {
    make_box(world(), "Shown", {0, 0, 1});
    // All the boxes in this test lie on the line of the ray, so one missing from the result is
    // missing for its state or kind, not its place.
    make_box(world(), "Disabled", {0, 0, 2}).get<eng::BoxCollider>().set_enabled(false);
    make_box(world(), "Hidden", {0, 0, 3}).set_active(false);
    eng::destroy(make_box(world(), "Doomed", {0, 0, 4}));  // gone at the end of the frame, ignored already
    physics_test::make_flat_box(world(), "Flat", {0, 0, 0});   // 2D colliders are not for rays
    eng::GameObject& parent = world().create("Parent");
    parent.set_active(false);
    make_box(world(), "UnderHidden", {0, 0, 5}).set_parent(&parent);
    EXPECT_EQ(names(physics().raycast_all(eng::Ray{{0, 0, -10}})), std::vector<std::string>{"Shown"});
}

TEST_F(RaycastTest, ScreenRayOfTheCameraMeetsTurnedAndMovedBoxes) {
    physics_test::make_camera(world(), {1, 1, -10}, 2);
    eng::GameObject& bar = make_box(world(), "Bar", {1, 1, 0}, {4, 0.2f, 0.2f});
    bar.transform().set_local_euler({0, 0, 90});  // now upright: 0.2 wide, 4 tall
    const eng::Camera& cam = *eng::Camera::main();
    struct Case { Vec3 at; bool hit; };
    // The turned bar covers x 0.9 to 1.1 and y -1 to 3. The point at x 1.2 is just outside, and
    // the one at x 2.5 would be a hit only if the turn were ignored, as the unturned bar reaches
    // from -1 to 3.
    const Case cases[] = {{{1, 2.5f, 0}, true}, {{1.05f, 0, 0}, true}, {{1.2f, 1, 0}, false}, {{2.5f, 1, 0}, false}};
    for (const Case& c : cases) {
        const std::optional<eng::Ray> ray = eng::screen_ray(cam, cam.world_to_screen(c.at));
        ASSERT_TRUE(ray) << "on the picture";
        EXPECT_NEAR(ray->origin.x, c.at.x, 1e-4f);
        EXPECT_EQ(ray->origin.z, -10.0f);
        EXPECT_EQ(physics().raycast(*ray).has_value(), c.hit) << c.at.x << ", " << c.at.y;
    }
    // Rays see where things are now, not where the last step saw them.
    bar.transform().set_position({5, 1, 0});
    EXPECT_TRUE(physics().raycast(eng::Ray{{5, 1, -10}}).has_value());
}

}  // namespace
