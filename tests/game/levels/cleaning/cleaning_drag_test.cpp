/*
 * Checks what held objects do in the running Cleaning scene: trash that jumps back or drops into
 * the bin, the bin's answer to its sixth piece, and the sounds and sprays that must end with the
 * touch. A typical test starts the level, drags with a last argument of false so that the object
 * stays held, looks at the scene, and then lets go. The count of pieces is a static shared by the
 * whole program, so the expected numbers rely on the fixture zeroing it before each test.
 */
#include <gtest/gtest.h>

#include "cleaning_kit.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/cleaning/cleaning_drag.hpp"
#include "game/shell/touch_button.hpp"
#include "support/pointer.hpp"

namespace cleaning_test {
namespace {

using testing_support::move_to;
using testing_support::press_at;

// The middle of the bin's mouth: halfway between 2.72 and 3.54 across, and within 0.01 of halfway
// between -1.27 and -0.34 in height.
constexpr eng::Vec3 kOverBin{3.13f, -0.8f, 0};
constexpr eng::Vec3 kAwayFromEverything{-1.0f, -1.2f, 0};

struct BinCase {
    eng::Vec3 at;
    bool in;
};

// Inside and outside points sit 0.01 apart at each edge: x 2.72 is in and 2.71 is out, y -0.34 is
// in and -0.33 is out. Moving an edge by more than a hundredth therefore fails a case.
TEST(CleaningBin, TheMouthIsAnOpenRectangle) {
    const BinCase cases[] = {
        {{3.13f, -0.8f, 0}, true},    {{2.72f, -1.27f, 0}, true},  {{3.54f, -0.34f, 0}, true},
        {{2.71f, -0.8f, 0}, false},   {{3.55f, -0.8f, 0}, false},  // left and right edges
        {{3.13f, -1.28f, 0}, false},  {{3.13f, -0.33f, 0}, false},  // bottom and top edges
        {{3.13f, -2.0f, 0}, false},   {{1.0f, -0.8f, 0}, false},
    };
    for (const BinCase& c : cases)
        EXPECT_EQ(game::CleaningDrag::in_bin_mouth(c.at), c.in) << c.at.x << ", " << c.at.y;
}

TEST_F(CleaningTest, TrashLetGoOutsideTheBinJumpsBackToWhereItLay) {
    start_level();
    eng::GameObject& banana = obj("DustbinObjs/Banana");
    // Place and sorting order are read before the drag, because the drag changes both and the
    // release must restore them.
    const eng::Vec3 lay = banana.transform().local_position();
    const int order = banana.get<eng::Sprite>().sorting_order;
    // The height -0.8 is within the mouth's range, so only x = 2.0, left of the edge near 2.71,
    // keeps the banana out.
    drag(banana.transform().position(), {2.0f, -0.8f, 0}, 10, false);
    EXPECT_EQ(banana.get<eng::Sprite>().sorting_order, 55) << "drawn above everything while held";
    EXPECT_TRUE(shown("Indicators/BinArrow")) << "the bin is pointed out";
    let_go({2.0f, -0.8f, 0});
    EXPECT_EQ(banana.transform().local_position(), lay);
    EXPECT_EQ(banana.get<eng::Sprite>().sorting_order, order);
    EXPECT_FALSE(shown("Indicators/BinArrow"));
    EXPECT_EQ(game::CleaningObj::binCount, 0);
}

TEST_F(CleaningTest, TrashDropsIntoTheBinWhileStillHeld) {
    start_level();
    eng::GameObject& banana = obj("DustbinObjs/Banana");
    const int order = banana.get<eng::Sprite>().sorting_order;
    // There is no let_go in this test: the piece must be counted as soon as it is over the mouth,
    // with the finger still down.
    drag(banana.transform().position(), kOverBin, 10, false);
    EXPECT_EQ(game::CleaningObj::binCount, 1);
    EXPECT_TRUE(playing("TrashSound"));
    EXPECT_EQ(banana.get<eng::Sprite>().sorting_order, order) << "back behind the bin's front";
    EXPECT_FALSE(shown("Indicators/BinArrow"));
    EXPECT_EQ(banana.try_get<game::CleaningDrag>(), nullptr);
    EXPECT_EQ(banana.try_get<game::selectEffect>(), nullptr);
    EXPECT_EQ(banana.try_get<eng::BoxCollider>(), nullptr) << "it cannot be counted twice";
    EXPECT_TRUE(banana.active_self()) << "it stays in sight as it falls in";

    move_to({-3.0f, 2.0f, 0});  // the finger goes on, the trash does not follow
    // Long enough for the fall to end, so the checks below read the resting place and the final
    // tenth of full size, not a point on the way.
    run_for(2.5);
    EXPECT_NEAR(banana.transform().local_position().x, 2.86f, 1e-4f);
    EXPECT_NEAR(banana.transform().local_position().y, -2.23f, 1e-4f);
    EXPECT_NEAR(banana.transform().local_scale().x, 0.1f, 1e-4f);
    EXPECT_EQ(game::CleaningObj::binCount, 1);
}

TEST_F(CleaningTest, OnlyTheSixthPieceSendsTheBinAwayAndOpensTheSlide) {
    start_level();
    eng::GameObject& slide = obj("Equipment/Slide");
    eng::GameObject& bin = obj("Dustbin");
    eng::GameObject& trash = obj("DustbinObjs");
    // A copy of the child pointers, so the sixth piece can still be reached by its index after the
    // loop.
    const std::vector<eng::GameObject*> pieces(trash.children().begin(), trash.children().end());
    ASSERT_EQ(pieces.size(), 6u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Checked before each drop, so the slide is seen closed with 0 to 5 pieces in the bin.
        EXPECT_FALSE(slide.get<game::TouchButton>().enabled()) << "after " << i;
        EXPECT_FALSE(slide.get<eng::Collider>().enabled()) << "after " << i;
        drag(pieces[i]->transform().position(), kOverBin, 10, false);
        let_go(kOverBin);
        // Fatal, since one missed piece would leave the bin short of six and make the checks after
        // the loop meaningless.
        ASSERT_EQ(game::CleaningObj::binCount, static_cast<int>(i + 1));
    }
    EXPECT_TRUE(slide.get<game::TouchButton>().enabled());
    EXPECT_TRUE(slide.get<eng::Collider>().enabled());
    EXPECT_TRUE(shown("Indicators/SlideHand"));
    EXPECT_EQ(trash.parent(), &bin) << "the trash goes along";

    // Taken before the bin moves; the 0.9 s that follow end just inside its one-second wait.
    const float x = bin.transform().position().x;
    run_for(0.9);
    EXPECT_FLOAT_EQ(bin.transform().position().x, x) << "it waits a second";
    run_for(3.0);
    EXPECT_FLOAT_EQ(bin.transform().local_position().x, 8.0f);
    // The piece had fallen to x = 2.86 and must shift by as much as the bin, 8.0 - x. A bin that
    // started at 3 would carry it 5 units, to 7.86.
    EXPECT_NEAR(pieces[5]->transform().position().x, 2.86f + 8.0f - x, 1e-3f) << "the last piece rode along";
}

TEST_F(CleaningTest, DropsPastTheSixthOnlyCount) {
    start_level();
    // The next drop takes the counter from 6 to 7, so it steps past the one value that sends the
    // bin away.
    game::CleaningObj::binCount = 6;  // as if the bin had been full once already
    eng::GameObject& bin = obj("Dustbin");
    const eng::Vec3 bin_at = bin.transform().local_position();
    eng::GameObject& banana = obj("DustbinObjs/Banana");
    drag(banana.transform().position(), kOverBin, 10, false);
    let_go(kOverBin);
    EXPECT_EQ(game::CleaningObj::binCount, 7);
    EXPECT_EQ(banana.try_get<game::CleaningDrag>(), nullptr) << "this piece is in all the same";
    EXPECT_EQ(obj("DustbinObjs").parent(), nullptr) << "the trash stays where it is";
    EXPECT_FALSE(obj("Equipment/Slide").get<game::TouchButton>().enabled());
    EXPECT_FALSE(shown("Indicators/SlideHand"));
    run_for(2.0);
    EXPECT_EQ(bin.transform().local_position(), bin_at) << "the bin does not drive off again";
}

// Sounds a tool left running stop whatever is let go, a piece of trash too.
class EveryRelease : public CleaningTest, public ::testing::WithParamInterface<const char*> {};

// The sponge has to be brought in as a tool before it can be held; the paper already lies in the
// scene and is found by its path.
TEST_P(EveryRelease, StopsTheSprayAndRubSounds) {
    start_level();
    eng::GameObject& held = std::string(GetParam()) == "Sponge" ? bring_tool(1) : obj(GetParam());
    pick_up_and_bring(held, kAwayFromEverything);
    // All three are started by hand after the pick-up, so the release has each of them to stop,
    // whichever object is held.
    for (const char* s : {"SpraySound", "Spray1Sound", "RubSound"}) eng::find(s).get<eng::AudioSource>().play();
    let_go(kAwayFromEverything);
    for (const char* s : {"SpraySound", "Spray1Sound", "RubSound"}) EXPECT_FALSE(playing(s)) << s;
}

INSTANTIATE_TEST_SUITE_P(Objects, EveryRelease, ::testing::Values("DustbinObjs/Paper", "Sponge"));

TEST_F(CleaningTest, TheWaterGunSquirtsOnlyWhileHeld) {
    start_level();
    eng::GameObject& gun = bring_tool(2);
    eng::GameObject& jet = gun.child(0);
    EXPECT_FALSE(jet.active_self());
    // A press without a move, which separates the two effects: the jet answers the touch itself,
    // the sound answers motion.
    press_at(gun.transform().position());
    step();
    EXPECT_TRUE(jet.active_self());
    EXPECT_FALSE(playing("SpraySound")) << "the hiss starts when it moves";
    move_to(kAwayFromEverything);
    step(2);
    EXPECT_TRUE(playing("SpraySound"));
    let_go(kAwayFromEverything);
    EXPECT_FALSE(jet.active_self());
    EXPECT_FALSE(playing("SpraySound"));
}

TEST_F(CleaningTest, TheCleanerSpraysOnlyWhileHeld) {
    start_level();
    eng::GameObject& cleaner = bring_tool(0);
    // The cleaner's first child is a particle system that plays and stops, unlike the water gun's
    // jet, which is switched active and inactive.
    auto& mist = cleaner.child(0).get<eng::ParticleSystem>();
    pick_up_and_bring(cleaner, kAwayFromEverything);
    EXPECT_TRUE(mist.is_playing());
    EXPECT_TRUE(playing("Spray1Sound"));
    let_go(kAwayFromEverything);
    EXPECT_FALSE(mist.is_playing());
    EXPECT_FALSE(playing("Spray1Sound"));
}

}  // namespace
}  // namespace cleaning_test
