/*
 * Checks the helper that fits a box collider to an object, and which colliders physics counts as
 * they are disabled, hidden and destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics.hpp"
#include "physics_test_kit.hpp"

namespace {

class ColliderTest : public physics_test::PhysicsLevelTest {};

TEST_F(ColliderTest, AddBoxColliderSizesToTheObjectWithTheGivenDepth) {
    eng::GameObject& o = world().create("Button");
    o.transform().set_local_scale({2, 2, 1});
    eng::BoxCollider& c = eng::add_box_collider(o);
    EXPECT_EQ(c.size, (eng::Vec3{1, 1, 0.2f}));  // local units: the scale applies on top
    // Half of the local size 1 is 0.5, and the scale of 2 puts the right face at x 1.
    EXPECT_NEAR(c.world_box().bounds().max.x, 1, 1e-5f);
    EXPECT_EQ(eng::add_box_collider(world().create("Deep"), 3).size.z, 3);
}

TEST_F(ColliderTest, PhysicsCountsOnlyCollidersThatTakePart) {
    eng::GameObject& o = world().create("O");
    auto& c = o.add<eng::BoxCollider>();
    o.add<eng::BoxCollider2D>();
    EXPECT_EQ(physics().collider_count(), 2u);
    c.set_enabled(false);
    EXPECT_EQ(physics().collider_count(), 1u);
    c.set_enabled(true);
    o.set_active(false);
    // Flat and solid colliders share one count. Hiding the object takes out both, and showing it
    // brings both back without enabling either again.
    EXPECT_EQ(physics().collider_count(), 0u);
    o.set_active(true);
    EXPECT_EQ(physics().collider_count(), 2u);
    eng::destroy(o);
    step();
    EXPECT_EQ(physics().collider_count(), 0u);
}

}  // namespace
