/*
 * Drags the two pieces, Slide and CandyShop, onto their marks once the lawn is mowed. A piece is
 * placed during the drag, as soon as it is closer than half a unit to its mark; let go before
 * that, it returns to where it stood. Placing the Slide brings up the CandyShop, and placing the
 * CandyShop sets GroundObj::next, which the controller turns into the finale. SetUp mows all the
 * lanes first, because no piece rises before that.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/levels/lawn/ground_drag.hpp"
#include "game/levels/lawn/ground_obj.hpp"
#include "lawn_kit.hpp"

namespace {

using game::GroundDrag;
using game::GroundObj;
using lawn_test::kShopMark;
using lawn_test::kSlideMark;
using lawn_test::LawnTest;

class PieceDragTest : public LawnTest {
protected:
    void SetUp() override {
        LawnTest::SetUp();
        build();
        mow_all();
    }
    int order(const std::string& name) { return piece(name).get<eng::Sprite>().sorting_order; }
    // This says only that the object is switched off, so it is meaningful for a piece that has
    // already come up.
    bool placed(const std::string& name) { return !piece(name).active_self(); }
};

TEST_F(PieceDragTest, APieceReleasedAwayFromItsMarkJumpsBack) {
    until_draggable(piece("Slide"));
    const eng::Vec3 home = piece("Slide").transform().local_position();
    EXPECT_EQ(home, (eng::Vec3{-3, 0, 0})) << "where it stood once it had risen";

    const eng::Vec3 from = piece("Slide").transform().position();
    press(from);
    step();
    EXPECT_EQ(order("Slide"), 55);
    EXPECT_FLOAT_EQ(mark_alpha("Slide"), 0.5f);
    // This point is about 1.12 from the mark (1 across, 0.5 down), well beyond the half unit, so
    // the piece is not placed on the way.
    move(kSlideMark + eng::Vec3{1.0f, -0.5f, 0});
    step();
    EXPECT_NEAR(piece("Slide").transform().position().x, -2.0f, 1e-4f) << "follows the finger";

    release(kSlideMark + eng::Vec3{1.0f, -0.5f, 0});
    step();
    EXPECT_EQ(piece("Slide").transform().local_position(), home);
    EXPECT_EQ(order("Slide"), 35);
    EXPECT_FLOAT_EQ(mark_alpha("Slide"), 0.0f);
    EXPECT_FALSE(placed("Slide"));
}

TEST_F(PieceDragTest, APieceIsPlacedCloserThanHalfAUnitAtOnceWithoutARelease) {
    struct Case {
        float off;
        bool placed;
    };
    // The two distances lie 0.05 on either side of the limit of 0.5. The second case needs a new
    // scene, as the first leaves its finger down.
    for (const Case k : {Case{0.55f, false}, Case{0.45f, true}}) {
        SCOPED_TRACE(k.off);
        TearDown();
        SetUp();
        // From below, so the way there never passes closer than the end.
        drag_piece("Slide", kSlideMark - eng::Vec3{0, k.off, 0}, 10, /*release=*/false);
        EXPECT_EQ(placed("Slide"), k.placed) << "the finger is still down";
        if (!k.placed) continue;
        EXPECT_FLOAT_EQ(mark_alpha("Slide"), 1.0f);
        // The lookup by name no longer finds the switched-off piece, while piece() still reaches
        // it for the checks below.
        EXPECT_EQ(eng::try_find("Slide"), nullptr);
        run_for(1.0);
        EXPECT_FLOAT_EQ(obj("Marks/PSlide").transform().local_scale().x, 0.5f) << "its mark stands in its place";
        EXPECT_EQ(piece("Slide").try_get<GroundDrag>(), nullptr);
        EXPECT_EQ(piece("Slide").try_get<eng::BoxCollider>(), nullptr);
        // Adding brought the next piece up.
        EXPECT_EQ(controller().c, 7);
        EXPECT_TRUE(piece("CandyShop").active_self());
        release(kSlideMark);
        step();
        EXPECT_FLOAT_EQ(mark_alpha("Slide"), 1.0f) << "a placed piece gets no release";
    }
}

TEST_F(PieceDragTest, TheCandyShopRaisesLockOnlyFromZeroAndEndsTheLevel) {
    struct Case {
        int lock_before, lock_after;
    };
    // The last two cases show that a Lock of 1 is not counted up and a higher one is not lowered
    // to 1.
    for (const Case k : {Case{0, 1}, Case{1, 1}, Case{2, 2}}) {
        SCOPED_TRACE(k.lock_before);
        TearDown();
        SetUp();
        if (k.lock_before) eng::settings().set("Lock", k.lock_before);
        drag_piece("Slide", kSlideMark);
        run_for(2.0);  // the Slide's reward has died away
        drag_piece("CandyShop", kShopMark, 10, /*release=*/false);
        EXPECT_TRUE(placed("CandyShop"));
        EXPECT_EQ(eng::settings().get("Lock"), k.lock_after);
        EXPECT_FALSE(GroundObj::next) << "the controller consumed it in the same frame";
        EXPECT_EQ(controller().c, 7) << "no Adding after the last piece";
        // The flag above would also be false if it had never been set, so the tween on NextBtn is
        // the proof that the finale ran.
        EXPECT_EQ(eng::tween::count(obj("NextBtn")), 1u);
        EXPECT_EQ(task_sounds_playing(), 1) << "the finale's reward";
    }
}

TEST_F(PieceDragTest, TheHighlightFreezesWhileHeldAndGoesOnAfter) {
    until_draggable(piece("Slide"));
    // Ten frames let the pulse get under way before the press, so there is a moving scale to
    // freeze.
    step(10);
    const eng::Vec3 from = piece("Slide").transform().position();
    press(from);
    step();
    const float held = piece("Slide").transform().local_scale().x;
    step(20);
    EXPECT_FLOAT_EQ(piece("Slide").transform().local_scale().x, held);
    release(from);
    // A few frames are needed for the pulse to move the scale away from the held value.
    step(5);
    EXPECT_NE(piece("Slide").transform().local_scale().x, held);
}

}  // namespace
