/*
 * Checks how box colliders get their size, from a scene file or from add_box_collider, and which
 * of them the physics counts. An axis of size left at zero is filled in, and sizes are in local
 * units with the object's scale applied on top. The count follows enabled and active flags at
 * once, while destruction needs a step.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics.hpp"
#include "support/engine_fixture.hpp"

namespace {

class ColliderTest : public testing_support::EngineTest {};

TEST_F(ColliderTest, SceneFileSetsTheFieldsAndFillsSizesLeftAtZero) {
    load_json(R"({"objects": [
      {"name": "Set", "components": [{"type": "BoxCollider", "center": [0.5, 0, 0], "size": [2, 3, 0.5], "isTrigger": true}]},
      {"name": "Unset", "components": [{"type": "BoxCollider"}]},
      {"name": "Flat", "components": [{"type": "BoxCollider2D", "offset": [1, 2], "size": [0, 4], "isTrigger": true}]},
      {"name": "Off", "components": [{"type": "BoxCollider", "enabled": false}]}
    ]})");
    const auto& set = obj("Set").get<eng::BoxCollider>();
    EXPECT_EQ(set.center, (eng::Vec3{0.5f, 0, 0}));
    EXPECT_EQ(set.size, (eng::Vec3{2, 3, 0.5f}));
    EXPECT_TRUE(set.is_trigger);
    // No sprite: 1 x 1, and the depth a tap target needs.
    EXPECT_EQ(obj("Unset").get<eng::BoxCollider>().size, (eng::Vec3{1, 1, 0.2f}));
    EXPECT_FALSE(obj("Unset").get<eng::BoxCollider>().is_trigger);
    const auto& flat = obj("Flat").get<eng::BoxCollider2D>();
    EXPECT_EQ(flat.offset, (eng::Vec2{1, 2}));
    // Filled axis by axis: the zero width becomes 1 while the given height of 4 is kept.
    EXPECT_EQ(flat.size, (eng::Vec2{1, 4}));
    // Found by their base class name too, as game code asks for "the collider".
    EXPECT_NE(obj("Set").try_get("Collider"), nullptr);
    EXPECT_NE(obj("Flat").try_get("Collider2D"), nullptr);
    // The flat and the solid colliders have separate bases, so asking for one kind does not find
    // the other.
    EXPECT_EQ(obj("Flat").try_get("Collider"), nullptr);
    EXPECT_EQ(engine().physics().collider_count(), 3u) << "the disabled one takes no part";
}

TEST_F(ColliderTest, AddBoxColliderSizesToTheObjectWithTheGivenDepth) {
    eng::GameObject& o = world().create("Button");
    o.transform().set_local_scale({2, 2, 1});
    eng::BoxCollider& c = eng::add_box_collider(o);
    EXPECT_EQ(c.size, (eng::Vec3{1, 1, 0.2f}));  // local units: the scale applies on top
    // Half of the local width of 1, times the scale of 2, puts the right edge at 1.
    EXPECT_NEAR(c.world_box().bounds().max.x, 1, 1e-5f);
    EXPECT_EQ(eng::add_box_collider(world().create("Deep"), 3).size.z, 3);
}

TEST_F(ColliderTest, PhysicsCountsOnlyCollidersThatTakePart) {
    eng::GameObject& o = world().create("O");
    auto& c = o.add<eng::BoxCollider>();
    // A flat collider goes into the same count as the solid one, which makes two for this object.
    o.add<eng::BoxCollider2D>();
    EXPECT_EQ(engine().physics().collider_count(), 2u);
    c.set_enabled(false);
    EXPECT_EQ(engine().physics().collider_count(), 1u);
    c.set_enabled(true);
    // Hiding the object takes both colliders out without touching their own enabled flags, so
    // showing it again brings both back.
    o.set_active(false);
    EXPECT_EQ(engine().physics().collider_count(), 0u);
    o.set_active(true);
    EXPECT_EQ(engine().physics().collider_count(), 2u);
    eng::destroy(o);
    // Destroying marks the object; the step is what removes it.
    step();
    EXPECT_EQ(engine().physics().collider_count(), 0u);
}

}  // namespace
