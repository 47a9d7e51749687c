/*
 * Checks that world position, rotation and scale stay right when something higher in the tree
 * changes. Each row starts from a fresh Root, Arm and Hand chain, reads the Hand's world values
 * once, applies one change and reads them again. The same result is then checked through the
 * functions that convert points between local and world space.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "support/core_fixture.hpp"

using testing_support::CoreTest;

namespace {

// World values are kept between calls; each change anywhere up the chain must show at the next
// call. Root at (0,3), Arm at (2,0) under it turned 90 degrees, Hand one unit along the arm.
class WorldTransformTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        eng::GameObject& root = make("Root");
        root.transform().set_local_position({0, 3, 0});
        eng::GameObject& arm = make("Arm", &root);
        arm.transform().set_local_position({2, 0, 0});
        arm.transform().set_local_euler({0, 0, 90});
        // The arm sits at (2,3) in the world, and its 90 degree turn sends the hand's (1,0) to
        // (0,1), so the hand starts at (2,4).
        make("Hand", &arm).transform().set_local_position({1, 0, 0});
        eng::GameObject& other = make("Other");
        other.transform().set_local_position({10, 0, 0});
        other.transform().set_local_scale({2, 2, 1});
    }
    // Compares axis by axis with a small tolerance, since turning by 90 degrees in floating point
    // does not give exact zeros.
    void expect_near(eng::Vec3 got, eng::Vec3 want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
    }
};

TEST_F(WorldTransformTest, EveryChangeUpTheChainReachesTheHand) {
    struct Case {
        const char* change;
        std::function<void()> apply;
        eng::Vec3 hand, hand_euler, hand_scale;
    };
    using V = eng::Vec3;
    // Seen from the root, the hand is at (2,1). Turning the root by 90 makes that (-1,2), and the
    // root's own (0,3) brings it to (-1,5). Doubling the root's scale gives (4,2) and so (4,5).
    // Under Other with local values kept, (2,1) doubles to (4,2) and lands at (14,2).
    const Case cases[] = {
        {"nothing", [] {}, {2, 4, 0}, {0, 0, 90}, {1, 1, 1}},
        {"root moved", [this] { obj("Root").transform().set_local_position({1, 0, 0}); },
         {3, 1, 0}, {0, 0, 90}, {1, 1, 1}},
        {"root turned", [this] { obj("Root").transform().set_local_euler({0, 0, 90}); },
         {-1, 5, 0}, {0, 0, 180}, {1, 1, 1}},
        {"root scaled", [this] { obj("Root").transform().set_local_scale({2, 2, 1}); },
         {4, 5, 0}, {0, 0, 90}, {2, 2, 1}},
        {"arm turned back", [this] { obj("Root/Arm").transform().set_local_euler({0, 0, 0}); },
         {3, 3, 0}, {0, 0, 0}, {1, 1, 1}},
        {"arm set in world", [this] { obj("Root/Arm").transform().set_position({0, 0, 0}); },
         {0, 1, 0}, {0, 0, 90}, {1, 1, 1}},
        {"root translated", [this] { obj("Root").transform().translate({0, -3, 0}); },
         {2, 1, 0}, {0, 0, 90}, {1, 1, 1}},
        {"arm moved under another parent, local kept",
         [this] { obj("Root/Arm").set_parent(&obj("Other"), false); },
         {14, 2, 0}, {0, 0, 90}, {2, 2, 1}},
        {"arm moved under another parent, world kept",
         [this] { obj("Root/Arm").set_parent(&obj("Other"), true); },
         {2, 4, 0}, {0, 0, 90}, {1, 1, 1}},
        {"hand made a root, local kept", [this] { obj("Root/Arm/Hand").set_parent(nullptr, false); },
         {1, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    };
    bool fresh = true;  // the fixture's own engine serves the first case
    for (const Case& c : cases) {
        if (!fresh) {
            // The fixture's hooks are called by hand, so each later row starts from the unchanged
            // tree. The framework's own TearDown then closes the last one.
            TearDown();
            SetUp();
        }
        fresh = false;
        // Asked once before the change, so a kept value is there to go stale.
        const eng::Transform& hand = obj("Root/Arm/Hand").transform();
        (void)hand.position();
        (void)hand.euler();
        (void)hand.lossy_scale();
        // No frame is run after the change, so the new values must show at once.
        c.apply();
        // Some rows move the arm or the hand, so the object is searched for at each place it can
        // end up.
        eng::GameObject* h = world().find_path("Root/Arm/Hand");
        if (!h) h = world().find_path("Other/Arm/Hand");
        if (!h) h = world().find_path("Hand");
        ASSERT_NE(h, nullptr) << c.change;
        expect_near(h->transform().position(), c.hand, c.change);
        expect_near(h->transform().euler(), c.hand_euler, c.change);
        expect_near(h->transform().lossy_scale(), c.hand_scale, c.change);
        // Points through the chain agree with the kept position.
        expect_near(h->transform().transform_point({0, 0, 0}), c.hand, c.change);
        expect_near(h->transform().world_point({0, 0, 0}), c.hand, c.change);
        // A point away from the origin also brings in rotation and scale. In the unchanged tree
        // (0.5,-1,2) turns to (1,0.5,2) and lands at (3,4.5,2).
        expect_near(h->transform().world_point({0.5f, -1, 2}), h->transform().transform_point({0.5f, -1, 2}), c.change);
        // Going the other way, the hand's own world position must come back as its local origin.
        expect_near(h->transform().inverse_transform_point(c.hand), {0, 0, 0}, c.change);
    }
}

}  // namespace
