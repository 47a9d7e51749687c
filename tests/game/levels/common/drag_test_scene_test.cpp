/*
 * Loads the DragTest scene by name and plays it with a simulated pointer, so the scene's own data
 * is tested together with the drag components. Blocks are carried to their own slot or to a wrong
 * one, and the pinwheel is turned a quarter and back. A last test looks up the named objects and
 * the three particle children.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/levels/common/drag.hpp"
#include "game/levels/common/drag_rotation.hpp"
#include "level_kit.hpp"
#include "support/pointer.hpp"
#include "support/engine_fixture.hpp"

namespace {

using testing_support::move_to;
using testing_support::press_at;
using testing_support::release_at;

// The real DragTest scene, played with the pointer as a child would.
class DragTestScene : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().scenes().load_now("DragTest");
        step();
    }
    static std::string item(int i) { return "Item" + std::to_string(i); }
    eng::Vec3 mark_at(int i) { return eng::find("Pitem" + std::to_string(i)).transform().position(); }
    // Picks the block up, carries it over two frames and lets go there.
    void carry(eng::Vec3 from, eng::Vec3 to) {
        // Positions come in by value, so the target stays put while the block moves. On the right
        // slot the block is already placed in the step after the second move, and the release then
        // finds no drag.
        press_at(from);
        step();
        move_to((from + to) * 0.5f);
        step();
        move_to(to);
        step();
        release_at(to);
        step();
    }
};

TEST_F(DragTestScene, EveryBlockGoesOntoItsOwnSlotAndStaysThere) {
    eng::GameObject& done = eng::find("Done");
    for (int i = 1; i <= 6; ++i) {
        eng::GameObject& block = eng::find(item(i));
        carry(block.transform().position(), mark_at(i));
        EXPECT_EQ(block.parent(), &done) << item(i);
        EXPECT_EQ(eng::find("Pitem" + std::to_string(i)).get<eng::Sprite>().color, (eng::Color{1, 1, 1, 1}));
        EXPECT_EQ(block.try_get<game::Drag>(), nullptr);
    }
    // Six children after six blocks means that "Done" was empty at the start and that earlier
    // blocks stayed while later ones were placed.
    EXPECT_EQ(done.child_count(), 6u);
}

TEST_F(DragTestScene, ABlockLetGoOnAnotherSlotGoesBackToTheMat) {
    eng::GameObject& block = eng::find("Item1");
    const eng::Vec3 home = block.transform().position();
    // Only a block's own mark counts: Item1 over Pitem2 is just a block released away from Pitem1.
    // It keeps its Drag, so it can be picked up again, and both marks end transparent.
    carry(home, mark_at(2));
    EXPECT_EQ(block.transform().position(), home);
    EXPECT_NE(block.try_get<game::Drag>(), nullptr);
    EXPECT_EQ(eng::find("Pitem1").get<eng::Sprite>().color.a, 0.0f);
    EXPECT_EQ(eng::find("Pitem2").get<eng::Sprite>().color.a, 0.0f);
}

TEST_F(DragTestScene, ThePinwheelTurnsWithAFingerGoingCounterClockwise) {
    eng::GameObject& wheel = eng::find("Pinwheel");
    ASSERT_NE(wheel.try_get<game::DragRotation>(), nullptr);
    const eng::Vec3 c = wheel.transform().position();
    // The count is static and may hold turns from other tests.
    game::DragRotation::count = 0;
    press_at(c + eng::Vec3{0.9f, 0, 0});
    step();
    move_to(c + eng::Vec3{0, 0.9f, 0});  // a quarter turn counter-clockwise
    step();
    // The drag adds the finger's 90 degrees to the wheel's own angle, so this expects the scene to
    // hold the pinwheel at 0.
    EXPECT_NEAR(wheel.transform().euler().z, 90.0f, 0.5f);
    move_to(c + eng::Vec3{0.9f, 0, 0});  // and back: it waits
    step();
    EXPECT_NEAR(wheel.transform().euler().z, 90.0f, 0.5f);
    release_at(c + eng::Vec3{0.9f, 0, 0});
    step();
    // The quarter turn took one frame and counts once; the way back is clockwise and adds nothing.
    EXPECT_EQ(game::DragRotation::count, 1);
}

TEST_F(DragTestScene, HoldsTheObjectsTheComponentsName) {
    for (const char* name : {"ClickSound", "ParSound", "TouchSound", "WallSound", "Done", "Main Camera"})
        EXPECT_NE(eng::try_find(name), nullptr) << name;
    EXPECT_EQ(eng::find("Main Camera").tag(), "MainCamera");
    eng::GameObject& particles = eng::find("Particles");
    // Stops the test on a wrong count, because the loop below reads the children by index.
    ASSERT_EQ(particles.child_count(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NE(particles.child(k).try_get<eng::ParticleSystem>(), nullptr);
}

}  // namespace
