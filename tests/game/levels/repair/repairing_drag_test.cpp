/*
 * Drives the dragging of repair tools with a simulated finger on a small bench scene instead of
 * the full level. Each test starts from a fresh bench, makes a tool draggable through ready(),
 * then presses, moves and releases it frame by frame, and reads the outcome from the tool, its
 * mark and the level's controller. Between them the tests pin how near a tool must come to be
 * placed, what holding and letting go change, and what each kind of placement sets off. Input
 * takes effect only when a frame is stepped, so a step() follows the finger's moves before
 * anything is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/repair/repairing_drag.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "game/shell/touch_button.hpp"
#include "repair_kit.hpp"

namespace {

using game::RepairingDrag;
using game::RepairingObj;
using repair_test::RepairTest;

class RepairingDragTest : public RepairTest {
protected:
    void SetUp() override {
        RepairTest::SetUp();
        load_json(repair_test::bench_scene(bench()));
        step();
    }
    // Derived fixtures override this to change the scene. SetUp() runs once the object is fully
    // constructed, so its call reaches the override; the same call from a constructor would not.
    virtual repair_test::BenchSetup bench() { return {}; }
    // Shows a tool and makes it draggable where it stands, as CompAnim does on arrival.
    void ready(const std::string& path) {
        eng::GameObject& o = obj(path);
        o.set_active(true);
        o.add<RepairingDrag>();
        o.add<game::ScaleBtnEffect>();
        // The two components were only just added, so they get frames to run before a finger comes
        // down on the tool.
        step(2);
    }
    eng::Vec3 mark_at(const std::string& path) { return obj(path).transform().position(); }
    // Holds the tool and brings it to `to` from two units to the right of it, so that on its way
    // it never comes nearer its mark than it ends.
    void approach(const std::string& path, eng::Vec3 to) {
        // With `to` 0.49 right of the mark, the tool is seen at 2.49 and then at 0.49, with no
        // frame in between. The finger is still down on return, so whatever the caller finds was
        // done by the drag alone.
        press(obj(path).transform().position());
        step();
        move(to + eng::Vec3{2, 0, 0});
        step();
        move(to);
        step();
    }
};

TEST_F(RepairingDragTest, PartsAndRopePiecesArePlacedOnlyStrictlyInsideTheirDistance) {
    struct Case {
        const char* tool;
        const char* mark;
        float off;
        bool placed;
    };
    // Each pair straddles a limit by 0.01: 0.5 for a part, 0.4 for a rope piece. The offset is in
    // x alone, so it is the whole distance as long as tool and mark share a depth.
    for (const Case k : {Case{"Tools/Fixed", "Marks/PFixed", 0.49f, true},
                         Case{"Tools/Fixed", "Marks/PFixed", 0.51f, false},
                         Case{"RopeScene/Red1", "RopeScene/PRed1", 0.39f, true},
                         Case{"RopeScene/Red1", "RopeScene/PRed1", 0.41f, false}}) {
        SCOPED_TRACE(std::string(k.tool) + " at " + std::to_string(k.off));
        // A placed tool is switched off and loses its drag component, so each case needs the bench
        // rebuilt.
        TearDown();
        SetUp();
        controller().c = 0;  // "Fixed" is Drag[0], already in
        ready(k.tool);
        approach(k.tool, mark_at(k.mark) + eng::Vec3{k.off, 0, 0});
        EXPECT_EQ(!obj(k.tool).active_self(), k.placed) << "placed in the drag frame, without a release";
        // Read only for a tool that was not placed, since placing takes RepairingDrag away.
        if (!k.placed) EXPECT_NEAR(obj(k.tool).get<RepairingDrag>().distance, k.off, 1e-3f);
    }
}

// Dragging leaves a tool's depth alone, so these 0.4 units count in full. Of the 0.5 limit,
// sqrt(0.25 - 0.16) = 0.3 is left in the plane: 0.35 off misses and 0.2 fits.
class DeepMarkDragTest : public RepairingDragTest {
protected:
    repair_test::BenchSetup bench() override { return {.mark_z = -1.4f}; }  // 0.4 deeper than the tools
};

TEST_F(DeepMarkDragTest, DistanceIsInThreeDimensionsAndTheToolKeepsItsDepth) {
    controller().c = 0;
    ready("Tools/Fixed");
    // 0.35 off in x: near enough in the plane but 0.53 in space, so not yet placed.
    approach("Tools/Fixed", mark_at("Marks/PFixed") + eng::Vec3{0.35f, 0, 0.4f});
    EXPECT_TRUE(obj("Tools/Fixed").active_self());
    EXPECT_FLOAT_EQ(obj("Tools/Fixed").transform().position().z, -1.0f) << "its own depth, not the pointer's";
    move(mark_at("Marks/PFixed") + eng::Vec3{0.2f, 0, 0});  // sqrt(0.04 + 0.16) < 0.5
    step();
    EXPECT_FALSE(obj("Tools/Fixed").active_self());
}

TEST_F(RepairingDragTest, HoldingAPartRaisesItShowsItsMarkAndFreezesThePulseUntilRelease) {
    ready("Tools/Fixed");
    eng::GameObject& fixed = obj("Tools/Fixed");
    // Kept in local space for the exact comparison after the release; `from` is the world
    // position, which the finger needs.
    const eng::Vec3 home = fixed.transform().local_position();
    const eng::Vec3 from = fixed.transform().position();
    press(from);
    step();
    EXPECT_EQ(fixed.get<eng::Sprite>().sorting_order, 55);
    EXPECT_FLOAT_EQ(alpha("Marks/PFixed"), 0.5f);
    // The pulse has been running since ready(), so the scale to hold on to is the one at the
    // press, not the one the scene gave.
    const eng::Vec3 scale = fixed.transform().local_scale();
    move(from + eng::Vec3{0.5f, 0.5f, 0});
    step(10);
    EXPECT_EQ(fixed.transform().local_scale(), scale) << "the pulse is paused while held";

    // Let go short of the mark, the part is back home after a single frame, with its draw order
    // and the mark's alpha restored.
    release(from + eng::Vec3{0.5f, 0.5f, 0});
    step();
    EXPECT_EQ(fixed.transform().local_position(), home);
    EXPECT_EQ(fixed.get<eng::Sprite>().sorting_order, 30);
    EXPECT_FLOAT_EQ(alpha("Marks/PFixed"), 0.0f);
    step(10);
    EXPECT_NE(fixed.transform().local_scale(), scale) << "and pulses again once let go";
}

TEST_F(RepairingDragTest, ARopePieceShowsItsMarkButKeepsItsDrawOrder) {
    ready("RopeScene/Red1");
    press(obj("RopeScene/Red1").transform().position());
    step();
    EXPECT_FLOAT_EQ(alpha("RopeScene/PRed1"), 0.5f);
    // 30 is the order a part also rests at; only a held part goes up to 55.
    EXPECT_EQ(obj("RopeScene/Red1").get<eng::Sprite>().sorting_order, 30);
}

class WaterGunDragTest : public RepairingDragTest {
protected:
    repair_test::BenchSetup bench() override {
        // The text opens with a comma because it continues the bench's own list of objects.
        return {.extra_objects = R"(, {"name": "WaterGun", "active": false, "position": [3, 2, -1], "components": [
            {"type": "Sprite", "sprite": "common/square"}, {"type": "BoxCollider", "size": [0.8, 0.8, 0.2]}],
            "children": [{"name": "Jet", "active": false}]})"};
    }
};

TEST_F(WaterGunDragTest, TheWaterGunShowsItsJetWhenPressedAndIsNeverPlaced) {
    ready("WaterGun");
    const eng::Vec3 home = obj("WaterGun").transform().local_position();
    press(obj("WaterGun").transform().position());
    step();
    EXPECT_TRUE(obj("WaterGun/Jet").active_self());
    // Far across the bench from its start at (3, 2), so the return home after the release cannot
    // be mistaken for a gun that never moved.
    move({-3, -2, 0});
    step(3);
    release({-3, -2, 0});
    step();
    EXPECT_TRUE(obj("WaterGun").active_self());
    EXPECT_EQ(obj("WaterGun").transform().local_position(), home);
}

TEST_F(RepairingDragTest, EveryReleaseStopsTheSparksSoundWhateverWasHeld) {
    ready("Tools/Hammer");
    // Started by hand with no torch in use, so it is the hammer's release that has to silence it.
    eng::find("SparkSound").get<eng::AudioSource>().play();
    drag("Tools/Hammer", {3, 2, 0}, 3);
    EXPECT_FALSE(playing("SparkSound"));
}

TEST_F(RepairingDragTest, PlacingFixedShowsItsMarkShrinksItAndBringsTheNextToolIn) {
    controller().c = 0;  // "Fixed" came in as tool 0
    ready("Tools/Fixed");
    drag("Tools/Fixed", mark_at("Marks/PFixed"), 8, false);
    EXPECT_FALSE(obj("Tools/Fixed").active_self());
    EXPECT_FLOAT_EQ(alpha("Marks/PFixed"), 1.0f);
    EXPECT_EQ(controller().c, 1);
    EXPECT_TRUE(obj("Tools/Hammer").active_self()) << "Adding brought the next tool";
    // The components are looked for one frame after the placement, while the effects above show at
    // once.
    step();
    EXPECT_EQ(obj("Tools/Fixed").try_get<RepairingDrag>(), nullptr);
    EXPECT_EQ(obj("Tools/Fixed").try_get<eng::BoxCollider>(), nullptr);
    // The mark shrinks over time, so its final scale is read a second later. Its alpha must still
    // be 1 then, whereas a part let go short of its mark sends it back to 0.
    run_for(1.0);
    EXPECT_NEAR(obj("Marks/PFixed").transform().local_scale().x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(alpha("Marks/PFixed"), 1.0f) << "a placed part's mark stays";
}

TEST_F(RepairingDragTest, PlacingTheHammerMakesItsMarkATappingButtonAndCallsNoAdding) {
    controller().c = 2;
    ready("Tools/Hammer");
    EXPECT_FALSE(obj("Marks/PHammer").get<game::TouchButton>().enabled());
    EXPECT_FALSE(obj("Marks/PHammer").get<eng::BoxCollider>().enabled()) << "an empty mark takes no tap";
    drag("Tools/Hammer", mark_at("Marks/PHammer"), 8, false);
    EXPECT_TRUE(obj("Marks/PHammer").get<game::TouchButton>().enabled());
    EXPECT_TRUE(obj("Marks/PHammer").get<eng::BoxCollider>().enabled());
    EXPECT_NE(obj("Marks/PHammer").try_get<game::ScaleBtnEffect>(), nullptr);
    // Unchanged, where placing "Fixed" moves it on by one: no further tool comes in from this
    // placement.
    EXPECT_EQ(controller().c, 2);
}

TEST_F(RepairingDragTest, ARopePieceBringsTheNextOneAndGreenD2EndsTheLevel) {
    // Starting from 2 makes GreenD2 the piece that follows Red1, so the test reaches the last
    // piece after one placement.
    controller().c = 2;
    ready("RopeScene/Red1");
    drag("RopeScene/Red1", mark_at("RopeScene/PRed1"), 8, false);
    EXPECT_EQ(controller().c, 3);
    EXPECT_FALSE(RepairingObj::next);
    EXPECT_FLOAT_EQ(alpha("RopeScene/PRed1"), 1.0f);
    step(2);
    // ready() is not called for GreenD2: placing Red1 has to show it and make it draggable by
    // itself.
    ASSERT_TRUE(draggable("RopeScene/GreenD2")) << "a rope piece is draggable as soon as it is shown";

    drag("RopeScene/GreenD2", mark_at("RopeScene/PGreenD2"), 8, false);
    EXPECT_EQ(controller().c, 3) << "the last piece calls no Adding";
    EXPECT_EQ(obj("Rope").get<eng::Sprite>().sprite_name(), "common/star");
    run_for(0.5);
    EXPECT_EQ(obj("RopeScene").transform().local_scale().x, 0.0f) << "the close-up closes";
    // Local scale, because RopeScene above it is now at 0 and would bring any world scale down
    // with it. A part's mark, by contrast, shrinks to 0.5.
    EXPECT_NEAR(obj("RopeScene/PRed1").transform().local_scale().x, 0.6f, 1e-5f) << "a rope mark keeps its scale";
}

}  // namespace
