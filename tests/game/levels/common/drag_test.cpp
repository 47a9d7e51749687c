/*
 * Plays the drag of a numbered item towards its mark and the simpler drag of an object that is no
 * item. The tests press, move and release a simulated pointer and step the engine so that the drag
 * can react. An item close enough to its mark is placed during the drag itself: it moves under
 * "Done", loses its drag and collider, and its mark is shown in its stead. Released elsewhere, it
 * goes back and rocks again. Event counters show which callbacks fire on each path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/drag.hpp"
#include "level_kit.hpp"
#include "support/pointer.hpp"
#include "support/engine_fixture.hpp"

namespace {

using testing_support::move_to;
using testing_support::press_at;
using testing_support::release_at;

// Item1 with its mark Pitem1 at (2, 1), and "Box", which is not one of the six.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "ClickSound", "components": [{"type": "AudioSource", "clip": "click"}]},
  {"name": "ParSound", "components": [{"type": "AudioSource", "clip": "reward_burst"}]},
  {"name": "Particles", "children": [
    {"name": "Burst0", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 10}]},
    {"name": "Burst1", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 10}]},
    {"name": "Burst2", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 10}]}
  ]},
  {"name": "Done", "position": [0.5, 0.5, 0]},
  {"name": "Item1", "position": [-4, -2, 0], "components": [
    {"type": "Sprite", "sprite": "common/square", "sortingOrder": 12},
    {"type": "BoxCollider"}, {"type": "ButtonEffect"}, {"type": "Drag"}]},
  {"name": "Pitem1", "position": [2, 1, 0],
   "components": [{"type": "Sprite", "sprite": "common/square", "color": [1, 1, 1, 0]}]},
  {"name": "Box", "position": [-4, 3, 0], "components": [
    {"type": "Sprite", "sprite": "common/square", "sortingOrder": 3},
    {"type": "BoxCollider"}, {"type": "Drag"}]},
  {"name": "PBox", "position": [4, 3, 0],
   "components": [{"type": "Sprite", "sprite": "common/square", "color": [1, 1, 1, 0]}]}
]})";

// This and the mark's position repeat the numbers in the scene text, so a change there has to be
// made here too.
constexpr eng::Vec3 kItemAt{-4, -2, 0};
constexpr eng::Vec3 kMarkAt{2, 1, 0};

class DragTest : public testing_support::EngineTest {
protected:
    // No step is taken after the load, so a test can still move the item before the first frame
    // runs, as the box test does.
    void SetUp() override {
        EngineTest::SetUp();
        load_json(kScene);
        item_ = eng::ObjectRef(obj("Item1"));
    }
    eng::GameObject& item() { return *item_; }  // by id: placing moves it under "Done"
    eng::Color mark_color() { return obj("Pitem1").get<eng::Sprite>().color; }
    bool placed() { return item().parent() == &obj("Done"); }
    // Counts the playing bursts instead of naming one, so a test can ask for exactly one without
    // saying which of the three it is.
    int bursts_playing() {
        int n = 0;
        for (const char* b : {"Particles/Burst0", "Particles/Burst1", "Particles/Burst2"})
            n += obj(b).get<eng::ParticleSystem>().is_playing() ? 1 : 0;
        return n;
    }
    eng::ObjectRef item_;
};

TEST(DragNames, OnlyItem1ToItem6AreItems) {
    EXPECT_EQ(game::Drag::item_number("Item1"), 1);
    EXPECT_EQ(game::Drag::item_number("Item6"), 6);
    // "Item12" shows that a name must match to its end and not just begin like an item, and
    // "item1" that case matters. The result 0 stands for no item.
    for (const char* other : {"Item0", "Item7", "item1", "Item", "Item12", "PItem1"})
        EXPECT_EQ(game::Drag::item_number(other), 0) << other;
}

struct BoxCase {
    float dx, dy;
    bool placed;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << "dx " << c.dx << " dy " << c.dy; }

class DragBoxTest : public DragTest, public ::testing::WithParamInterface<BoxCase> {};

// The item starts exactly that far from its mark and is held still, so no pointer rounding
// comes between it and the edge of the box.
TEST_P(DragBoxTest, AnItemIsPlacedOnlyStrictlyInsideTheBoxAroundItsMark) {
    const BoxCase c = GetParam();
    const eng::Vec3 start{kMarkAt.x + c.dx, kMarkAt.y + c.dy, 0};
    item().transform().set_local_position(start);
    step();
    press_at(start);
    // No pointer movement is needed for placing: a drag frame tests the distance even when the
    // finger rests. No release happens either, so the result comes from the drag frames alone.
    step(3);  // the press, then two drag frames held still
    EXPECT_EQ(placed(), c.placed) << "dx " << c.dx << " dy " << c.dy;
    // Placing takes the Drag component away, while an item outside the box has to keep it.
    EXPECT_EQ(item().try_get<game::Drag>() == nullptr, c.placed);
}

INSTANTIATE_TEST_SUITE_P(Edges, DragBoxTest,
                         ::testing::Values(BoxCase{0.29f, 0, true}, BoxCase{0.3f, 0, false},
                                           BoxCase{-0.29f, 0, true}, BoxCase{-0.3f, 0, false},
                                           BoxCase{0, 0.29f, true}, BoxCase{0, 0.3f, false},
                                           BoxCase{0, -0.29f, true}, BoxCase{0, -0.3f, false},
                                           BoxCase{0.29f, 0.29f, true}, BoxCase{0.29f, 0.3f, false}));

TEST_F(DragTest, PressStopsTheRockingAndShowsTheMarkAtHalf) {
    step(20);  // ButtonEffect rocks the item
    // Without a tilt at this point, the zero angle expected after the press would prove nothing.
    ASSERT_NE(item().transform().local_euler().z, 0.0f);
    press_at(kItemAt);
    step();
    EXPECT_EQ(item().transform().local_euler(), eng::Vec3{});
    EXPECT_FALSE(eng::tween::is_running(item()));
    EXPECT_EQ(item().get<eng::Sprite>().sorting_order, 50);
    EXPECT_EQ(mark_color(), (eng::Color{1, 1, 1, 0.5f}));
    EXPECT_TRUE(obj("ClickSound").get<eng::AudioSource>().is_playing());
    // The ButtonEffect is looked for one frame later, so the check also holds if its removal only
    // takes effect after the press frame.
    step();
    EXPECT_EQ(item().try_get<game::ButtonEffect>(), nullptr);
}

TEST_F(DragTest, ReleasedAwayTheItemGoesBackAndRocksAgain) {
    step();
    press_at(kItemAt);
    step();
    // This point is 2 units left of the mark and 4 below it, far outside the box, so the release
    // finds an unplaced item.
    move_to({0, -3, 0});
    step(2);
    // Hidden by hand so that the release has to be what shows it again.
    eng::screen().cursor_visible = false;
    release_at({0, -3, 0});
    step();
    EXPECT_EQ(item().transform().local_position(), kItemAt);
    EXPECT_EQ(item().get<eng::Sprite>().sorting_order, 12);
    EXPECT_EQ(mark_color(), (eng::Color{1, 1, 1, 0}));
    EXPECT_TRUE(eng::screen().cursor_visible);
    // The press removed the first ButtonEffect, so one found here was added by the release.
    EXPECT_NE(item().try_get<game::ButtonEffect>(), nullptr);
    step(10);
    EXPECT_GT(item().transform().local_euler().z, 0.0f) << "the new ButtonEffect rocks it";
}

TEST_F(DragTest, DraggedOntoItsMarkTheItemIsPlacedAtOnce) {
    step();
    int moves = 0, ups = 0;
    (void)item().get<game::Drag>().ActionMoveEvent.add([&] { ++moves; });
    (void)item().get<game::Drag>().ActionUpEvent.add([&] { ++ups; });
    press_at(kItemAt);
    step();
    // The small offset is inside the box but not on the mark, which lets the position check below
    // tell keeping the place, (2.05, 0.95), from snapping to (2, 1).
    move_to(kMarkAt + eng::Vec3{0.05f, -0.05f, 0});
    step();
    EXPECT_EQ(moves, 1) << "the placing frame still raises ActionMoveEvent";
    EXPECT_TRUE(placed());
    EXPECT_EQ(bursts_playing(), 1);
    EXPECT_TRUE(obj("ParSound").get<eng::AudioSource>().is_playing());
    // The item turns fully transparent as its mark turns opaque, so the picture seen at the slot
    // is the mark's and the item's offset does not show.
    EXPECT_EQ(item().get<eng::Sprite>().color, (eng::Color{0, 0, 0, 0}));
    EXPECT_EQ(mark_color(), (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(item().try_get<game::Drag>(), nullptr);
    EXPECT_EQ(item().try_get<eng::BoxCollider>(), nullptr);
    const eng::Vec3 at = item().transform().position();
    EXPECT_NEAR(at.x, 2.05f, 1e-3f) << "it keeps its world place under Done";
    EXPECT_NEAR(at.y, 0.95f, 1e-3f);

    // The pointer goes up after the Drag is gone, so nothing raises ActionUpEvent and nothing
    // sends the item back or gives it a new ButtonEffect.
    release_at(kMarkAt);
    step(3);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(item().try_get<game::ButtonEffect>(), nullptr) << "no release: no new ButtonEffect";
    EXPECT_NEAR(item().transform().position().x, 2.05f, 1e-3f);
}

TEST_F(DragTest, AnObjectThatIsNoItemOnlyFollowsPlaysAndRaises) {
    step();
    int downs = 0, moves = 0, ups = 0;
    auto& d = obj("Box").get<game::Drag>();
    (void)d.ActionDownEvent.add([&] { ++downs; });
    (void)d.ActionMoveEvent.add([&] { ++moves; });
    (void)d.ActionUpEvent.add([&] { ++ups; });
    press_at({-4, 3, 0});
    step();
    EXPECT_TRUE(obj("ClickSound").get<eng::AudioSource>().is_playing());
    // "PBox" is named after the box as an item's mark would be, yet it must not attract it,
    // because "Box" has no item number.
    move_to({4, 3, 0});  // right onto "PBox"
    step(2);
    release_at({4, 3, 0});
    step();
    // The pointer moves once but two drag frames run, so ActionMoveEvent comes twice: it is raised
    // per frame held, not per movement.
    EXPECT_EQ((std::vector<int>{downs, moves, ups}), (std::vector<int>{1, 2, 1}));
    EXPECT_NEAR(obj("Box").transform().position().x, 4.0f, 1e-3f) << "it stays where it was let go";
    EXPECT_EQ(obj("Box").get<eng::Sprite>().sorting_order, 3);
    EXPECT_NE(obj("Box").try_get<game::Drag>(), nullptr);
    EXPECT_EQ(obj("Box").try_get<game::ButtonEffect>(), nullptr);
    EXPECT_EQ(bursts_playing(), 0);
}

}  // namespace
