/*
 * Checks the geometry beneath the colliders: whether a turned box holds a point or overlaps
 * another in the xy plane, and which world box a collider gets from its transform. The first tests
 * build OrientedBox values directly from a centre, two half-edge vectors and a z range. The level
 * tests build chains of objects instead and read world_box() from their colliders. One of them
 * compares that answer with a box computed afresh by world_box_of after each change.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/shapes.hpp"
#include "physics_test_kit.hpp"

namespace {

using eng::OrientedBox;
using eng::Vec2;
using eng::Vec3;

// A box of half width hw and half height hh turned by `deg` about z.
OrientedBox turned(Vec2 c, float hw, float hh, float deg) {
    // The two half edges are vectors, so turning the box means turning both and leaving the centre
    // alone. The z range is the same for every box, as these tests only look at x and y.
    return {c, eng::rotate_z({hw, 0}, deg), eng::rotate_z({0, hh}, deg), -0.1f, 0.1f};
}

TEST(ShapesTest, PointsInsideATurnedBox) {
    const OrientedBox diamond = turned({1, 1}, 1, 1, 45);  // corners 1.414 from the centre on the axes
    struct Case { Vec2 p; bool inside; };
    // A point is inside this diamond while its x and y distances from the centre add up to no more
    // than 1.414: 0.9 + 0.9 = 1.8 is out, 0.7 + 0.7 = 1.4 is just in.
    const Case cases[] = {
        {{1, 1}, true},      {{1 + 1.4f, 1}, true},  {{1 + 1.45f, 1}, false},
        {{1.9f, 1.9f}, false},  // inside the unturned square, outside the diamond
        {{1.7f, 1.7f}, true},   // on the edge (0.707 + 0.707 = 1.414 from the centre along the diagonal)
        {{1, 1 - 1.4f}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(diamond.contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    // One half edge is zero, so the box is only a line, and the point asked for is its own centre.
    const OrientedBox flat{{0, 0}, {1, 0}, {0, 0}, 0, 0};
    EXPECT_FALSE(flat.contains({0, 0})) << "a box of no area holds nothing";
}

TEST(ShapesTest, TurnedBoxesOverlapOnlyWhenNoAxisSeparatesThem) {
    const OrientedBox square = turned({0, 0}, 1, 1, 0);
    struct Case { const char* what; OrientedBox other; bool overlap; };
    // Touching counts as overlap: centres 2 apart with half widths 1 and 1. The diamond at x 2.3
    // reaches left to 0.886, inside the square's edge at 1. The one at (2.2, 2.2) has bounds down
    // to 0.786, but the square's corner is 1.2 + 1.2 = 2.4 from its centre, beyond 1.414. A box
    // shrunk to a point can still overlap, although contains() finds nothing in a box of no area.
    const Case cases[] = {
        {"side by side, apart", turned({2.1f, 0}, 1, 1, 0), false},
        {"edges touching", turned({2, 0}, 1, 1, 0), true},
        {"diamond corner into the side", turned({2.3f, 0}, 1, 1, 45), true},
        {"diamond near the corner: bounds overlap, shapes do not", turned({2.2f, 2.2f}, 1, 1, 45), false},
        {"long thin bar across", turned({0, 0}, 5, 0.05f, 30), true},
        {"a point inside", {{0.5f, 0.5f}, {0, 0}, {0, 0}, 0, 0}, true},
        {"a point outside", {{1.5f, 0.5f}, {0, 0}, {0, 0}, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(square.overlaps_xy(c.other), c.overlap) << c.what;
        // Asked from both sides, so the axes of either box must be able to separate them.
        EXPECT_EQ(c.other.overlaps_xy(square), c.overlap) << c.what << " (the other way round)";
    }
}

class WorldBoxTest : public physics_test::PhysicsLevelTest {};

TEST_F(WorldBoxTest, BoxFollowsPositionTurnScaleAndParents) {
    eng::GameObject& parent = world().create("Parent");
    parent.transform().set_position({2, 1, 0});
    parent.transform().set_local_euler({0, 0, 90});
    parent.transform().set_local_scale({2, 2, 1});
    eng::GameObject& child = world().create("Child", &parent);
    child.transform().set_local_position({1, 0, 3});
    auto& box = child.add<eng::BoxCollider>();
    box.center = {0.5f, 0, 0};
    box.size = {1, 0.5f, 0.4f};
    const OrientedBox b = box.world_box();
    // Local x of the parent points up the world y, at twice the size.
    EXPECT_NEAR(b.center.x, 2, 1e-4f);
    // The child's 1 and the box centre's 0.5 make 1.5 along the parent's x, doubled by the scale
    // and added to the parent's y of 1.
    EXPECT_NEAR(b.center.y, 1 + 2 * 1.5f, 1e-4f);
    EXPECT_NEAR(b.half_u.x, 0, 1e-4f);
    EXPECT_NEAR(b.half_u.y, 1, 1e-4f);
    // Half the height, 0.25, doubles to 0.5, and the quarter turn sends local y to world -x.
    EXPECT_NEAR(b.half_v.x, -0.5f, 1e-4f);
    EXPECT_NEAR(b.z_min, 2.8f, 1e-4f);
    EXPECT_NEAR(b.z_max, 3.2f, 1e-4f);
    // The box covers x 1.5 to 2.5 and y 3 to 5, so 2.4 is in and 2.6 is out.
    EXPECT_TRUE(b.contains({2.4f, 3.9f}));
    EXPECT_FALSE(b.contains({2.6f, 3.9f}));
}

// A collider keeps its world box until something it depends on changes: each change below must show.
TEST_F(WorldBoxTest, AKeptBoxFollowsEveryChangeUpTheChain) {
    eng::GameObject& grand = world().create("Grand");
    eng::GameObject& parent = world().create("Parent", &grand);
    eng::GameObject& child = world().create("Child", &parent);
    eng::GameObject& other = world().create("Other");
    other.transform().set_position({5, -3, 1});
    other.transform().set_local_euler({0, 0, 20});
    auto& box = child.add<eng::BoxCollider>();
    box.size = {1, 0.5f, 0.4f};
    auto& flat = child.add<eng::BoxCollider2D>();
    flat.size = {2, 1};
    struct Case {
        const char* what;
        // The changes capture local objects by reference, which a plain function pointer could not
        // hold.
        std::function<void()> change;
    };
    // Changes are not undone, so each case builds on the ones before it and their order matters:
    // "the new parent moves" only affects the child because the case before has put it under
    // Other.
    const Case cases[] = {
        {"nothing", [] {}},
        {"own position", [&] { child.transform().set_local_position({1, 2, 3}); }},
        {"own turn", [&] { child.transform().set_local_euler({0, 0, 30}); }},
        {"parent scale", [&] { parent.transform().set_local_scale({2, 0.5f, 1}); }},
        {"grandparent turn", [&] { grand.transform().set_local_euler({0, 0, 90}); }},
        {"grandparent moves", [&] { grand.transform().set_position({-4, 1, 0}); }},
        {"mirrored by a y turn", [&] { parent.transform().set_local_euler({0, 180, 0}); }},
        {"centre and offset", [&] { box.center = {0.5f, 0, 0}; flat.offset = {0, 1}; }},
        {"size", [&] { box.size = {3, 1, 0.2f}; flat.size = {0.5f, 4}; }},
        {"another parent", [&] { child.set_parent(&other, false); }},
        {"the new parent moves", [&] { other.transform().set_position({0, 0, 0}); }},
    };
    // Compares exactly, with no tolerance, so a kept box must equal the freshly computed one in
    // every number.
    auto same = [](const OrientedBox& kept, const OrientedBox& fresh) {
        return kept.center == fresh.center && kept.half_u == fresh.half_u && kept.half_v == fresh.half_v &&
               kept.z_min == fresh.z_min && kept.z_max == fresh.z_max;
    };
    for (const Case& c : cases) {
        (void)box.world_box();
        (void)flat.world_box();
        // Both boxes have just been read, so each collider holds a box from before the change, and
        // one that missed the change would differ from the fresh result.
        c.change();
        EXPECT_TRUE(same(box.world_box(), eng::world_box_of(child.transform(), box.center, box.size))) << c.what;
        // The flat collider is checked against a box of depth 0 with its offset at z 0.
        EXPECT_TRUE(same(flat.world_box(), eng::world_box_of(child.transform(), {flat.offset.x, flat.offset.y, 0},
                                                                {flat.size.x, flat.size.y, 0})))
            << c.what;
    }
}

TEST_F(WorldBoxTest, FlatBoxIgnoresDepth) {
    eng::GameObject& o = world().create("Flat");
    o.transform().set_position({1, 2, 7});
    auto& box = o.add<eng::BoxCollider2D>();
    box.offset = {1, 0};
    box.size = {2, 2};
    const OrientedBox b = box.world_box();
    EXPECT_EQ(b.center, (Vec2{2, 2}));
    // The offset puts the centre at x 2, and the size of 2 covers 1 to 3 both ways. The object's z
    // of 7 plays no part.
    EXPECT_TRUE(b.contains({2.9f, 2.9f}));
}

}  // namespace
