/*
 * Drives the basket with a simulated finger and checks what holding, dropping and loading do to
 * it. SetUp plays the level up to both cuts, then notes the basket's draw order and place, which
 * are what a failed drag has to restore. A test leads the basket along points with lead_basket and
 * ends with let_go. Loading depends on where the basket is while held, not on the release, so the
 * route matters as much as the end point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/delivery/truck_load_drag.hpp"
#include "game/shell/sound.hpp"
#include "delivery_kit.hpp"
#include "support/pointer.hpp"

namespace {

using delivery_test::DeliveryTest;
using game::TruckLoadDrag;
using testing_support::move_to;
using testing_support::press_at;
using testing_support::release_at;

// At x 1.0 it is left of the area's edge at 2.23, and at y 1.5 it is above the top edge at 0.9. A
// straight line to the far side could enter the area on the way and load the basket too early.
constexpr eng::Vec3 kAboveTruck{1.0f, 1.5f, 0};  // a way round the loading area, not through it

class TruckLoadDragTest : public DeliveryTest {
protected:
    void SetUp() override {
        DeliveryTest::SetUp();
        cut_both();
        step();
        // Read after the basket has become draggable and before any press, since a press raises
        // the draw orders.
        sort_ = order(basket());
        home_ = basket().transform().local_position();
    }
    // Draw orders of the basket, its front weave and every pod half.
    void expect_layers(int basket_order, int front, int halves, const std::string& when) {
        // In all three states the order is basket, then pod halves, then front weave, one apart,
        // which makes the pods look as if they lie inside. Held, that is 48, 49, 50; otherwise
        // sort_, sort_ + 1, sort_ + 2.
        EXPECT_EQ(order(basket()), basket_order) << when;
        EXPECT_EQ(order(basket().child(0)), front) << when;
        for (int p = 1; p <= 2; ++p)
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(order(pod(p).child(static_cast<std::size_t>(k))), halves) << when << ", Cocoa" << p;
    }
    // This reading holds only after SetUp, because the basket is not draggable before the second
    // cut either.
    [[nodiscard]] bool loaded() { return !basket_draggable(); }
    // Presses the basket at its centre and leads it through the points, six frames a leg.
    void lead_basket(const std::vector<eng::Vec3>& points) {
        // Pressing at the centre leaves no offset between finger and basket, so the points can be
        // read as positions of the basket's centre.
        eng::Vec3 at = basket().transform().position();
        press_at(at);
        step();
        for (const eng::Vec3& p : points) {
            for (int i = 1; i <= 6; ++i) {
                // Even steps along the leg: i = 3 is halfway, and i = 6 is the point itself. The
                // steps matter because the basket is looked at frame by frame on its way.
                move_to(at + (p - at) * (static_cast<float>(i) / 6.0f));
                step();
            }
            at = p;
        }
    }
    void let_go() {
        // Releases at the basket's present place, which after loading may differ from the last
        // point the finger was led to.
        release_at(basket().transform().position());
        step();
    }
    eng::Vec3 pod_offset(int p) { return pod(p).transform().position() - basket().transform().position(); }

    int sort_ = 0;
    eng::Vec3 home_{};
};

TEST_F(TruckLoadDragTest, HeldTheBasketIsOnTopWithThePodsInsideAndTheTruckHintShows) {
    EXPECT_EQ(basket().get<TruckLoadDrag>().Sort, sort_);
    const eng::Vec3 carried = pod_offset(2);
    // An empty list gives a press and one frame, with no movement.
    lead_basket({});
    expect_layers(48, 50, 49, "pressed");
    EXPECT_TRUE(hint().active_self());
    EXPECT_TRUE(game::sound::is_playing("TouchSound"));
    const float held_scale = basket().transform().local_scale().x;
    // The finger is sent to the same point ten times, so that frames pass in which a running pulse
    // would change the scale.
    for (int i = 0; i < 10; ++i) {
        move_to({0.0f, -1.5f, 0});
        step();
    }
    EXPECT_EQ(basket().transform().local_scale().x, held_scale) << "its pulse holds while it is held";
    expect_layers(48, 50, 49, "held");
    EXPECT_NEAR(basket().transform().position().x, 0.0f, 1e-3);
    EXPECT_NEAR(basket().transform().position().y, -1.5f, 1e-3);
    EXPECT_NEAR(pod_offset(2).x, carried.x, 1e-4) << "the pods travel in the basket";
    EXPECT_NEAR(pod_offset(2).y, carried.y, 1e-4);
}

TEST_F(TruckLoadDragTest, LetGoOutsideTheTruckItJumpsBackAndPulsesAgain) {
    // Both points lie below the area's bottom edge at -0.62, so the leg between them passes under
    // it and the basket ends outside on the right.
    lead_basket({{0.0f, -1.5f, 0}, {5.5f, -3.0f, 0}});
    let_go();
    EXPECT_EQ(basket().transform().local_position(), home_) << "back where it became draggable";
    expect_layers(sort_, sort_ + 2, sort_ + 1, "released");
    EXPECT_FALSE(hint().active_self());
    EXPECT_TRUE(basket_draggable());
    // Sampled after the release and compared five frames later: a changed scale is the sign that
    // the pulse has resumed.
    const float scale = basket().transform().local_scale().x;
    step(5);
    EXPECT_NE(basket().transform().local_scale().x, scale) << "its pulse goes on";
}

TEST_F(TruckLoadDragTest, TheLoadingAreaIsOpenItsEdgesDoNotLoad) {
    // The area itself: a point exactly on an edge is out.
    const game::OpenRect& area = TruckLoadDrag::kLoadingArea;
    // One point per edge, with the other coordinate well inside, so that a wrong result points to
    // a single bound: x from 2.23 to 4.14, y from -0.62 to 0.9.
    for (const eng::Vec3 p : {eng::Vec3{2.23f, 0.1f, 0}, eng::Vec3{4.14f, 0.1f, 0}, eng::Vec3{3.0f, -0.62f, 0},
                              eng::Vec3{3.0f, 0.9f, 0}})
        EXPECT_FALSE(area.contains(p)) << p.x << ", " << p.y;
    EXPECT_TRUE(area.contains({3.0f, 0.1f, 0}));

    // And the basket led by a finger to just outside and just inside each edge, from outside.
    struct Case {
        const char* edge;
        std::vector<eng::Vec3> path;
        bool loads;
    };
    // The end points lie 0.02 to either side of an edge. For the right edge the basket goes over
    // the top and comes down at x 4.16, just past 4.14, or at 4.12, where it loads once it is
    // below 0.9.
    const std::vector<Case> cases = {
        {"left, outside", {{2.21f, 0.1f, 0}}, false},
        {"left, inside", {{2.25f, 0.1f, 0}}, true},
        {"right, outside", {kAboveTruck, {4.16f, 1.5f, 0}, {4.16f, 0.1f, 0}}, false},
        {"right, inside", {kAboveTruck, {4.12f, 1.5f, 0}, {4.12f, 0.1f, 0}}, true},
        {"bottom, outside", {{3.0f, -0.64f, 0}}, false},
        {"bottom, inside", {{3.0f, -0.64f, 0}, {3.0f, -0.60f, 0}}, true},
        {"top, outside", {kAboveTruck, {3.0f, 1.5f, 0}, {3.0f, 0.92f, 0}}, false},
        {"top, inside", {kAboveTruck, {3.0f, 1.5f, 0}, {3.0f, 0.88f, 0}}, true},
    };
    for (const Case& c : cases) {
        // A loaded basket cannot be dragged again, so every case needs a fresh level. The loop
        // ends after a SetUp, which leaves the fixture as the framework's own TearDown expects it.
        TearDown();
        SetUp();
        lead_basket(c.path);
        // Asked while the finger is still down, since a release would send an unloaded basket home
        // and hide where it had been.
        EXPECT_EQ(loaded(), c.loads) << c.edge << ": loaded before any release";
        let_go();
        if (!c.loads) EXPECT_EQ(basket().transform().local_position(), home_) << c.edge;
    }
}

TEST_F(TruckLoadDragTest, ALoadedBasketRidesIntoTheTruckShrinksAndStaysShown) {
    lead_basket({{3.0f, 0.1f, 0}});
    ASSERT_TRUE(loaded()) << "in the frame it entered, finger still down";
    EXPECT_FALSE(hint().active_self());
    expect_layers(sort_, sort_ + 2, sort_ + 1, "loaded");
    EXPECT_FALSE(game::DeliveryTruckObj::next) << "the controller's step of that frame ran the finale";
    // Kept to show at the end that the finale went on to move the end button while the child was
    // still pulling at the basket.
    const eng::Vec3 next_before = obj("NextBtn").transform().local_position();
    let_go();
    run_for(0.6);  // it has ridden in; the truck leaves with it a moment later

    EXPECT_TRUE(basket().active_in_hierarchy());
    EXPECT_EQ(basket().try_get<game::selectEffect>(), nullptr);
    // Without a collider the basket cannot be hit by a press, which is why the attempt below finds
    // nothing to take.
    EXPECT_EQ(basket().try_get<eng::BoxCollider>(), nullptr);
    EXPECT_FLOAT_EQ(basket().transform().local_position().x, TruckLoadDrag::kLoadedAt.x);
    EXPECT_FLOAT_EQ(basket().transform().local_position().y, TruckLoadDrag::kLoadedAt.y);
    EXPECT_FLOAT_EQ(basket().transform().local_scale().x, 0.4f);
    EXPECT_FLOAT_EQ(basket().transform().local_scale().y, 0.4f);

    // The child tries to take it out again: the finger does not take it (the truck may hop).
    const eng::Vec3 from = basket().transform().position();
    press_at(from);
    step();
    EXPECT_NE(engine().input().pressed_object(), basket().id());
    for (int k = 1; k <= 10; ++k) {
        // Ten even steps to x -3. A basket held by the finger would follow it and fall below x 2.0
        // within a few frames.
        move_to(from + (eng::Vec3{-3.0f, -1.0f, 0} - from) * (static_cast<float>(k) / 10));
        step();
        EXPECT_GT(basket().transform().position().x, 2.0f) << "it stays in the truck";
    }
    release_at({-3.0f, -1.0f, 0});
    run_for(1.9);
    EXPECT_TRUE(basket().active_in_hierarchy());
    EXPECT_TRUE(pod(1).child(0).active_in_hierarchy()) << "the pods ride along";
    EXPECT_NE(obj("NextBtn").transform().local_position(), next_before);
}

}  // namespace
