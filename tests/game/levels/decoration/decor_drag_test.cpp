/*
 * Drives single stickers with a simulated finger and checks what the drag does to the sprite
 * order, the pulse, the alpha of the mark and the shared Drag_Count. Each test builds the small
 * JSON level and steps the engine before it presses anything. Passing release = false to drag()
 * keeps the finger down, which separates what happens during a drag from what happens when the
 * finger lifts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../common/level_kit.hpp"
#include "decor_kit.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/decoration/decor_drag.hpp"
#include "support/pointer.hpp"

namespace {

using decor_test::DecorSetup;
using decor_test::DecorTest;
using decor_test::mark_point;
using decor_test::sheet_point;
using game::DecorObj;

class DecorDragTest : public DecorTest {};

TEST_F(DecorDragTest, HoldingAStickerLiftsItShowsItsMarkAndFreezesItsPulse) {
    build();
    step(30);  // the pulse is under way
    eng::GameObject& s = sticker(0);
    testing_support::press_at(s.transform().position());
    step();
    EXPECT_EQ(s.get<eng::Sprite>().sorting_order, 55);
    EXPECT_FLOAT_EQ(mark_alpha("Sticker0"), 0.5f);
    EXPECT_TRUE(playing("TouchSound"));
    // Read after the press has had its frame; a pulse still running would change the scale within
    // the next 20 frames, so exact equality shows it stands still.
    const eng::Vec3 scale = s.transform().local_scale();
    step(20);
    EXPECT_EQ(s.transform().local_scale(), scale) << "its pulse waits while it is held";
}

TEST_F(DecorDragTest, ALetGoFarFromTheMarkJumpsBackToTheSheet) {
    build();
    step();
    eng::GameObject& s = sticker(1);
    // Mark 1 is at (-3.4, 1.5), about 4.6 from this point, so the release cannot count as a
    // placement.
    drag(s, {1.0f, 0.0f, 0});
    EXPECT_TRUE(s.active_self());
    EXPECT_EQ(s.transform().local_position(), sheet_point(1));
    EXPECT_EQ(s.get<eng::Sprite>().sorting_order, 35);
    EXPECT_FLOAT_EQ(mark_alpha("Sticker1"), 0.0f);
    EXPECT_EQ(DecorObj::Drag_Count, 0);
    const eng::Vec3 scale = s.transform().local_scale();
    step(20);
    EXPECT_NE(s.transform().local_scale(), scale) << "it pulses again";
}

// Placed the moment the sticker comes closer than 0.4 to its mark, during the drag.
TEST_F(DecorDragTest, AStickerSticksOnlyCloserThanPoint4ToItsMark) {
    struct Case {
        float off;  // how far beside the mark the finger stops
        bool sticks;
    };
    // 0.39 and 0.41 lie close on either side of the limit; exactly 0.4 is left out because
    // rounding of the positions could tip it either way.
    for (const Case c : {Case{0.0f, true}, Case{0.39f, true}, Case{0.41f, false}}) {
        SCOPED_TRACE(c.off);
        restart();
        build();
        step();
        eng::GameObject& s = sticker(2);
        drag(s, mark_point(2) + eng::Vec3{c.off, 0, 0}, 10, /*release=*/false);
        EXPECT_EQ(!s.active_self(), c.sticks);
        EXPECT_EQ(DecorObj::Drag_Count, c.sticks ? 1 : 0);
        EXPECT_FLOAT_EQ(mark_alpha("Sticker2"), c.sticks ? 1.0f : 0.5f);
        // The finger lifts over the mark itself, yet in the 0.41 case the mark is still expected
        // to fade to 0: the lift alone does not place a sticker.
        testing_support::release_at(mark_point(2));
        step();
        EXPECT_FLOAT_EQ(mark_alpha("Sticker2"), c.sticks ? 1.0f : 0.0f) << "a placed sticker gets no release";
    }
}

TEST_F(DecorDragTest, APlacedStickerLeavesPlayWithItsReward) {
    build();
    step();
    eng::GameObject& s = sticker(0);
    drag(s, mark_point(0));
    EXPECT_EQ(bursts_playing(), 1);
    EXPECT_TRUE(playing("ParSound"));
    EXPECT_EQ(task_sounds_playing(), 1);
    EXPECT_FALSE(s.active_self());
    EXPECT_EQ(s.try_get<game::DecorDrag>(), nullptr);
    EXPECT_EQ(s.try_get<game::selectEffect>(), nullptr);
    EXPECT_EQ(s.try_get<eng::BoxCollider>(), nullptr);
}

// A sticker keeps its own depth while dragged, and the distance to its mark counts depth too.
TEST_F(DecorDragTest, AStickerOffTheMarksDepthNeedsToComeCloserInThePicture) {
    build({.sticker_z = 0.3f});
    step();
    eng::GameObject& s = sticker(0);
    // 0.3 in depth and 0.3 beside: 0.42 away, not close enough.
    drag(s, mark_point(0) + eng::Vec3{0.3f, 0, 0}, 10, /*release=*/false);
    EXPECT_TRUE(s.active_self());
    EXPECT_FLOAT_EQ(s.transform().position().z, 0.3f);
    EXPECT_NEAR(s.get<game::DecorDrag>().distance, std::sqrt(0.18f), 1e-3f);
    // The same drag goes on, as the finger was never lifted.
    testing_support::move_to(mark_point(0) + eng::Vec3{0.2f, 0, 0});  // 0.36 away
    step();
    EXPECT_FALSE(s.active_self());
}

}  // namespace
