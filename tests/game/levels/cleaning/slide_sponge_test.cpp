/*
 * Puts the cleaning level's tools onto its pieces of equipment, steps frames, and reads back the
 * overlay alphas, sounds, camera and saved unlock. Contact is made in two ways: a simulated finger
 * that picks a tool up and rubs, or a direct change of the tool's position where single frames are
 * counted. Starting the level comes first, since that loads the scene the other calls look into.
 * Overlays are set by hand, so a tool's turn can be tested without playing the turns before it.
 * The later cases follow a finished piece: the zoom-out, leaving or pausing during it, and what
 * opens next.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "cleaning_kit.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/core/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/levels/cleaning/cleaning_stages.hpp"
#include "game/levels/cleaning/slide_sponge.hpp"
#include "game/levels/common/stage.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/touch_button.hpp"

namespace cleaning_test {
namespace {

// These double as child indices of a piece of equipment: the cloth test reaches the single drops
// through child(kDrops), so the order must match the scene's children.
constexpr int kSuds = 0, kMud = 1, kDabs = 2, kDrops = 3;
constexpr eng::Vec3 kOnSlide{0.9f, -0.15f, 0};
// 0.3 / 60 is 0.005, so a whole fade takes about 200 counted frames; the limit of 400 frames used
// below leaves double that.
constexpr float kOneFrame = 0.3f / 60.0f;  // one counted frame's fade

// The slide, opened as the bin's sixth piece opens it.
class Scrub : public CleaningTest {
protected:
    // The order matters: the slide can only be made tappable once start_level has loaded the scene
    // that holds it.
    void open_slide() {
        start_level();
        game::level::set_tappable("Slide", true);
    }
    // Puts the tool onto the slide at `at` without the finger, as a trigger sees it next frame.
    void place(eng::GameObject& tool, eng::Vec3 at) { tool.transform().set_position(at); }
};

// A tool's task on the slide, the child's way: its fades while it is rubbed, then it is put away
// and the next tool comes.
struct ToolTask {
    // One row of the table. The overlay arrays are indexed suds, mud, dabs, drops, and the index
    // must have a successor in Drag, because the test looks at Drag[index + 1] at the end.
    const char* name;
    int index;                        // in the controller's Drag
    std::array<float, 4> before;      // overlays 0..3 when it comes
    std::array<float, 4> after;       // and when it is done (up to one frame's fade)
    const char* sound;                // its sound, stopped when it is done
};

class ToolTasks : public Scrub, public ::testing::WithParamInterface<ToolTask> {};

// Sets the overlays as the previous tool would leave them, then rubs with the finger down. rub
// stops early when the tool is put away, so a count below 400 is the proof that the task finished
// by itself.
TEST_P(ToolTasks, FadeWhileRubbedThenThePutAwayToolCallsForTheNext) {
    const ToolTask& task = GetParam();
    open_slide();
    for (int k = 0; k < 4; ++k) set_overlay("Slide", k, task.before[static_cast<std::size_t>(k)]);
    eng::GameObject& tool = bring_tool(task.index);
    pick_up_and_bring(tool, kOnSlide);
    EXPECT_LT(rub(tool, kOnSlide, 400), 400) << task.name << " never finished";

    // The step that completes a fade may overshoot its goal, so each overlay may be off by one
    // step of 0.005, plus a little for float rounding.
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(overlay("Slide", k), task.after[static_cast<std::size_t>(k)], kOneFrame + 1e-4f) << "overlay " << k;
    EXPECT_FALSE(tool.active_self());
    EXPECT_EQ(tool.transform().local_position(), game::SlideSponge::kParked);
    EXPECT_FALSE(playing(task.sound));
    // A tool's effect is its first child, either a particle system, which must have stopped, or a
    // plain object, which must be hidden. A tool with no children has nothing to check here.
    if (tool.child_count() > 0) {
        if (auto* mist = tool.child(0).try_get<eng::ParticleSystem>()) EXPECT_FALSE(mist->is_playing());
        else EXPECT_FALSE(tool.child(0).active_self()) << "the jet is put away too";
    }
    // The cloth, index 3, is left out of this table because it calls for no next tool: c stays 3
    // after it, as its own tests check.
    EXPECT_EQ(controller().c, task.index + 1) << "Adding brought the next tool";
    EXPECT_TRUE(controller().Drag[static_cast<std::size_t>(task.index + 1)]->active_self());
}

// Each row starts where the row above ends: the cleaner adds dabs over the mud, the sponge turns
// mud and dabs into suds, and the water gun turns suds into drops.
INSTANTIATE_TEST_SUITE_P(
    Slide, ToolTasks,
    ::testing::Values(ToolTask{"Cleaner", 0, {0, 1, 0, 0}, {0, 1, 1, 0}, "Spray1Sound"},
                      ToolTask{"Sponge", 1, {0, 1, 1, 0}, {1, 0, 0, 0}, "RubSound"},
                      ToolTask{"WaterGun", 2, {1, 0, 0, 0}, {0, 0, 0, 1}, "SpraySound"}),
    [](const ::testing::TestParamInfo<ToolTask>& info) { return std::string(info.param.name); });

// The candy shop's water gun goes by its own name; it squirts and rinses like the others.
TEST_F(Scrub, TheCandyShopsWaterGunRinsesItToo) {
    start_level();
    game::level::set_tappable("CandyShop", true);
    constexpr eng::Vec3 kOnShop{2.65f, 1.3f, 0};
    set_overlay("CandyShop", kSuds, 1.0f);
    // With four tools to a piece, 10 / 4 = 2 is the third piece, the candy shop, and 10 % 4 = 2
    // its third tool, the water gun.
    eng::GameObject& gun = bring_tool(10);
    ASSERT_EQ(gun.name(), "WaterGun1");
    pick_up_and_bring(gun, kOnShop);
    EXPECT_TRUE(gun.child(0).active_self()) << "its jet shows while held";
    EXPECT_TRUE(playing("SpraySound"));
    EXPECT_LT(rub(gun, kOnShop, 400), 400) << "it never finished";
    EXPECT_GE(overlay("CandyShop", kDrops), 1.0f);
    EXPECT_LT(overlay("CandyShop", kSuds), kOneFrame + 1e-4f);
    EXPECT_FALSE(gun.active_self());
    EXPECT_FALSE(gun.child(0).active_self());
    EXPECT_EQ(gun.transform().local_position(), game::SlideSponge::kParked);
    EXPECT_FALSE(playing("SpraySound"));
    EXPECT_EQ(controller().c, 11) << "the cloth comes last";
    EXPECT_FLOAT_EQ(overlay("Slide", kMud), 1.0f) << "the other pieces are untouched";
}

// Moves the sponge by hand, so the frames of contact are known exactly. posSponge is zero
// beforehand and must equal the sponge's local position after the first counted frame.
TEST_F(Scrub, OneFadeStepPerFrameTheToolMovedAndTheFirstContactCounts) {
    open_slide();
    eng::GameObject& sponge = bring_tool(1);
    ASSERT_EQ(obj("Equipment/Slide").get<game::SlideSponge>().posSponge, eng::Vec3{})
        << "the sponge was not out when the slide started";

    place(sponge, kOnSlide);
    step();
    EXPECT_NEAR(overlay("Slide", kSuds), kOneFrame, 1e-6f) << "the first frame of contact counts";
    EXPECT_EQ(obj("Equipment/Slide").get<game::SlideSponge>().posSponge, sponge.transform().local_position());

    // If resting contact counted, these 30 frames would add 0.15 and bring the suds to 0.155
    // instead of leaving them at 0.005.
    step(30);
    EXPECT_NEAR(overlay("Slide", kSuds), kOneFrame, 1e-6f) << "held still, it does nothing";
    EXPECT_FALSE(playing("RubSound"));

    // The second counted frame brings the suds to 0.01 and the mud down to 0.99; a shift of only
    // 0.01 units is enough.
    place(sponge, kOnSlide + eng::Vec3{0.01f, 0, 0});
    step();
    EXPECT_NEAR(overlay("Slide", kSuds), 2 * kOneFrame, 1e-6f) << "any move counts";
    EXPECT_NEAR(overlay("Slide", kMud), 1 - 2 * kOneFrame, 1e-6f);
    EXPECT_TRUE(playing("RubSound"));
}

TEST_F(Scrub, AFadeFromClearTakesThreeAndAThirdSecondsAndOneMoreFrameToFinish) {
    open_slide();
    eng::GameObject& cleaner = bring_tool(0);
    int fades = 0, frames = 0;
    float expect = 0;
    // Adding 0.005 over and over in floats need not reach 1 on exactly the 200th step, so the
    // expected count comes from the same repeated sum and not from a division.
    for (; expect < 1; ++fades) expect += kOneFrame;  // the same sum, frame by frame
    while (cleaner.active_self() && frames < 400) {
        // Swapping sides every frame makes each frame a move, so none is lost to the rule that a
        // tool held still does nothing. The limit of 400 ends the loop if the cleaner is never put
        // away.
        place(cleaner, kOnSlide + eng::Vec3{frames % 2 ? 0.2f : -0.2f, 0, 0});
        step();
        ++frames;
    }
    // The extra frame is the one that puts the cleaner away: the step that fills the overlay does
    // not also end the task.
    EXPECT_EQ(frames, fades + 1);
    EXPECT_NEAR(fades / 60.0, 1 / 0.3, 1.0 / 60.0);
    EXPECT_GE(overlay("Slide", kDabs), 1.0f) << "the last step may carry it past 1";
}

// The banana shifts by 0.05 every frame, so lack of movement cannot be the reason that nothing
// fades; only its not being a tool can.
TEST_F(Scrub, OnlyTheToolsCountOnTheEquipment) {
    open_slide();
    eng::GameObject& banana = obj("DustbinObjs/Banana");
    for (int i = 0; i < 10; ++i) {
        place(banana, kOnSlide + eng::Vec3{i * 0.05f, 0, 0});
        step();
    }
    EXPECT_FLOAT_EQ(overlay("Slide", kMud), 1.0f);
    EXPECT_FLOAT_EQ(overlay("Slide", kSuds), 0.0f);
}

// The drops are already at 0, so a single frame of contact finishes the cloth's task and the test
// can time the zoom-out from there.
TEST_F(Scrub, AClothOnClearDropsFinishesAtOnceZoomsOutAndOpensTheSeeSaw) {
    open_slide();
    eng::GameObject& cloth = bring_tool(3);
    ASSERT_FLOAT_EQ(overlay("Slide", kDrops), 0.0f);
    // Zooms in almost at once, since two frames outlast 0.01 s, so that the zoom-out has a known
    // size to start from.
    eng::tween::zoom_to(1.7f, 0.01f);
    step(2);

    place(cloth, kOnSlide);
    step();
    EXPECT_FALSE(cloth.active_self());
    EXPECT_EQ(cloth.transform().local_position(), game::SlideSponge::kParked);
    eng::GameObject& slide = obj("Equipment/Slide");
    EXPECT_EQ(slide.try_get<game::SlideSponge>(), nullptr) << "the slide takes no more tools";
    EXPECT_EQ(slide.try_get<eng::Collider>(), nullptr);
    EXPECT_EQ(controller().c, 3) << "the cloth calls for no tool";

    // The two waits bracket the 2 s zoom-out: at 1.9 s the count must still be 0, and at 2.1 s it
    // must be 1 with the see-saw open.
    run_for(1.9);
    EXPECT_EQ(game::CleaningObj::Clean, 0) << "the next piece opens when the zoom-out ends";
    run_for(0.2);
    EXPECT_EQ(game::CleaningObj::Clean, 1);
    EXPECT_FLOAT_EQ(eng::Camera::main()->orthographic_size, 3.2f);
    EXPECT_TRUE(obj("Equipment/SeeSaw").get<game::TouchButton>().enabled());
    EXPECT_TRUE(obj("Equipment/SeeSaw").get<eng::Collider>().enabled());
    EXPECT_TRUE(shown("Indicators/SeeSawHand"));
    EXPECT_FALSE(obj("Equipment/CandyShop").get<game::TouchButton>().enabled());
    EXPECT_FALSE(game::CleaningObj::next);
    run_for(2.0);
    EXPECT_EQ(obj("Camera").transform().local_position(), (eng::Vec3{0, 0, -10}));
}

TEST_F(Scrub, TheClothDriesTheDropsWhileRubbedThenPutsTheSlideAway) {
    open_slide();
    set_overlay("Slide", kDrops, 1.0f);  // as the water gun leaves it
    eng::GameObject& cloth = bring_tool(3);
    // Zoomed in on the slide as the level does, so the cloth waiting beside it is on the picture.
    eng::tween::zoom_to(1.7f, 0.01f);
    // Only x and y come from the stage table; z stays at -10, the camera's usual distance from the
    // picture.
    const eng::Vec2 onto = game::cleaning::kStages[0].camera;
    obj("Camera").transform().set_local_position({onto.x, onto.y, -10});
    step(2);
    pick_up_and_bring(cloth, kOnSlide);
    // 60 frames take off at most 60 x 0.005 = 0.3, so about 0.7 is left and the cloth is still out
    // for the checks that follow.
    rub(cloth, kOnSlide, 60);
    EXPECT_TRUE(playing("RubSound")) << "it squeaks while it wipes";
    EXPECT_LT(overlay("Slide", kDrops), 1.0f);
    EXPECT_GT(overlay("Slide", kDrops), 0.5f) << "one second of wiping takes off less than a third";
    // overlay reads only a group's first sprite, so every drop is compared with it here; otherwise
    // one that failed to fade would go unnoticed.
    for (eng::GameObject* drop : obj("Equipment/Slide").child(kDrops).children())
        EXPECT_FLOAT_EQ(drop->get<eng::Sprite>().color.a, overlay("Slide", kDrops)) << "the drops dry together";

    // The finger is still down from the first rub, so this one carries on from about 0.7 and needs
    // some 140 more frames.
    EXPECT_LT(rub(cloth, kOnSlide, 400), 400) << "the cloth never finished";
    EXPECT_LE(overlay("Slide", kDrops), 0.0f);
    EXPECT_GT(overlay("Slide", kDrops), -kOneFrame - 1e-4f) << "by no more than one frame's overshoot";
    EXPECT_FALSE(cloth.active_self());
    EXPECT_EQ(cloth.transform().local_position(), game::SlideSponge::kParked);
    EXPECT_FALSE(playing("RubSound"));
    EXPECT_EQ(controller().c, 3) << "the cloth calls for no tool";
    step();
    EXPECT_GT(eng::Camera::main()->orthographic_size, 1.7f) << "zooming out";
    EXPECT_EQ(obj("Equipment/Slide").try_get<game::SlideSponge>(), nullptr);
}

// What the child does in the 2 s zoom-out after a piece's cloth, and what must come of it.
enum class Then { home, back_key, app_paused };
// One piece finished and one interruption. The lock is expected to have its final value right
// after the interruption, not only once the waiting is over.
struct ZoomOutCase {
    const char* name;
    int piece;      // in the stage table
    Then then;
    int lock_after;  // from 1 on the way in
    int clean_after;
    bool next_comes;  // the Next button springs in
};

class DuringTheZoomOut : public Scrub, public ::testing::WithParamInterface<ZoomOutCase> {};

// Finishes a piece with its cloth, interrupts the zoom-out, then looks at the saved lock twice: at
// once, and after five seconds, so that an unlock that comes late or is undone later fails.
TEST_P(DuringTheZoomOut, AFinishedLevelKeepsItsUnlockWhateverTheChildTaps) {
    const ZoomOutCase& z = GetParam();
    const std::string piece = game::cleaning::kStages[static_cast<std::size_t>(z.piece)].equipment;
    constexpr eng::Vec3 kOn[] = {kOnSlide, {-2.4f, -1.3f, 0}, {2.65f, 1.3f, 0}};
    start_level();
    eng::settings().set(game::prefs::kLock, 1);
    // The count is set to the piece's own index, as if the pieces before it were clean, so that
    // index 2 is really the last one.
    game::CleaningObj::Clean = z.piece;
    game::level::set_tappable(piece, true);
    // The cloth is the fourth tool of its piece: index 3 for the slide, 11 for the candy shop.
    eng::GameObject& cloth = bring_tool(z.piece * game::cleaning::kToolsPerStage + 3);
    // One frame of contact is enough only while the piece's drops are clear; the assertion below
    // stops the test if the piece did not finish.
    place(cloth, kOn[z.piece]);
    step();
    ASSERT_EQ(obj("Equipment/" + piece).try_get<game::SlideSponge>(), nullptr) << "the piece is done";
    const eng::Vec3 next_before = obj("NextBtn").transform().local_position();

    switch (z.then) {
        case Then::home:
            tap("HomeCorner/HomeBtn");
            ASSERT_NE(step_until([&] { return scene() == "1Mainmenu"; }, 60), -1);
            break;
        case Then::back_key:  // what Home does
            engine().input().queue({eng::InputEvent::Type::BackKey});
            ASSERT_NE(step_until([&] { return scene() == "1Mainmenu"; }, 60), -1);
            break;
        case Then::app_paused:
            // The scene stays loaded here, unlike the other two ways, so the later waiting runs
            // with the engine paused.
            engine().set_paused(true);
            break;
    }
    EXPECT_EQ(eng::settings().get(game::prefs::kLock), z.lock_after) << "the moment after";
    run_for(5.0);  // the zoom-out, and the Next button's 2 s on top
    EXPECT_EQ(eng::settings().get(game::prefs::kLock), z.lock_after);
    EXPECT_EQ(game::CleaningObj::Clean, z.clean_after);
    if (z.then == Then::home || z.then == Then::back_key) {
        EXPECT_FALSE(game::CleaningObj::next) << "nothing opens in the menu";
    } else if (z.next_comes) {
        EXPECT_NE(obj("NextBtn").transform().local_position(), next_before) << "the finale came";
    }
}

// After the slide the level is unfinished, so the lock stays 1. After the candy shop it must be 2
// although Clean stays at 2: the unlock may not wait for the end of the zoom-out, which is where
// the count goes up.
INSTANTIATE_TEST_SUITE_P(
    Pieces, DuringTheZoomOut,
    ::testing::Values(ZoomOutCase{"SlideThenHome", 0, Then::home, 1, 0, false},
                      ZoomOutCase{"CandyShopThenHome", 2, Then::home, 2, 2, false},
                      ZoomOutCase{"CandyShopThenBackKey", 2, Then::back_key, 2, 2, false},
                      ZoomOutCase{"CandyShopThenPaused", 2, Then::app_paused, 2, 2, false}),
    [](const ::testing::TestParamInfo<ZoomOutCase>& info) { return std::string(info.param.name); });

// A tool waiting at its place, pulsing, and one let go there after a rub, touch nothing: no
// fade and no sound without the child's finger.
class RestingTool : public CleaningTest, public ::testing::WithParamInterface<int> {};

// Compares all four overlays before and after each wait. Exact equality is meant: a value that
// nobody writes stays the same to the last bit, so even one stray step of fading shows.
TEST_P(RestingTool, TouchesNothingWhilePulsingOrAfterItIsLetGo) {
    const int index = GetParam();
    const game::cleaning::Stage& stage = game::cleaning::kStages[static_cast<std::size_t>(index / 4)];
    const std::string piece = stage.equipment;
    constexpr eng::Vec3 kRubAt[] = {{0.9f, -0.1f, 0}, {-2.4f, -1.3f, 0}, {2.65f, 1.3f, 0}};
    start_level();
    game::level::set_tappable(piece, true);
    // Half-way values leave room in both directions, so a tool that raises an overlay and one that
    // lowers it would both be noticed.
    for (int k = 0; k < 4; ++k) set_overlay(piece, k, 0.5f);  // every tool has something to fade
    const auto overlays = [&] {
        std::array<float, 4> a{};
        for (int k = 0; k < 4; ++k) a[static_cast<std::size_t>(k)] = overlay(piece, k);
        return a;
    };
    eng::GameObject& tool = bring_tool(index);
    run_for(1.5);  // two swells of its pulse
    EXPECT_EQ(overlays(), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0.5f})) << tool.name() << " waiting";

    const eng::Vec3 at = kRubAt[index / 4];
    pick_up_and_bring(tool, at);
    // 20 frames change an overlay by at most 0.1, from 0.5 to 0.4 or 0.6, so no task finishes and
    // the tool is still out to be let go on the piece.
    rub(tool, at, 20);
    let_go(at);
    const auto after_rub = overlays();
    EXPECT_NE(after_rub, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0.5f})) << "the rub itself worked";
    run_for(1.5);
    EXPECT_EQ(overlays(), after_rub) << tool.name() << " let go";
    for (const char* sound : {"SpraySound", "RubSound"}) EXPECT_FALSE(playing(sound)) << tool.name() << ": " << sound;
}

// Builds the test's name from the piece and the tool's place in its set: 10 gives stage 2 and tool
// 2, "CandyShopWaterGun". The names must be unique and free of spaces, as googletest requires, and
// kTools must keep the order of the tools in Drag.
std::string resting_tool_name(const ::testing::TestParamInfo<int>& info) {
    static const char* const kTools[] = {"Cleaner", "Sponge", "WaterGun", "Cloth"};
    return std::string(game::cleaning::kStages[static_cast<std::size_t>(info.param / 4)].equipment) +
           kTools[info.param % 4];
}

// The end of the range is excluded, so this runs 0 to 11: three pieces with four tools each.
INSTANTIATE_TEST_SUITE_P(EveryTool, RestingTool, ::testing::Range(0, 12), resting_tool_name);

// What a clean piece of equipment opens, by how many were clean before it.
struct Opening {
    int clean_before;
    int lock_before;
    const char* opens;     // the next piece, or nothing
    const char* marker;    // its hint
    bool finishes;         // the level is done: "Lock" 2 and the finale flag
};

class NextDo : public CleaningTest, public ::testing::WithParamInterface<Opening> {};

// Calls Next_Do directly, without a tool or a zoom-out, so only the count and the lock set here
// decide what opens.
TEST_P(NextDo, OpensTheNextPieceOrFinishesTheLevel) {
    const Opening& o = GetParam();
    start_level();
    eng::settings().set(game::prefs::kLock, o.lock_before);
    game::CleaningObj::Clean = o.clean_before;
    game::SlideSponge::Next_Do();
    EXPECT_EQ(game::CleaningObj::Clean, o.clean_before + 1);
    for (const char* piece : {"SeeSaw", "CandyShop"}) {
        // The null check has to come first: opens is null when nothing follows, and a std::string
        // must not be built from a null pointer. The marker check below relies on the same order.
        const bool open = o.opens && std::string(o.opens) == piece;
        EXPECT_EQ(obj(std::string("Equipment/") + piece).get<game::TouchButton>().enabled(), open) << piece;
        EXPECT_EQ(obj(std::string("Equipment/") + piece).get<eng::Collider>().enabled(), open) << piece;
    }
    for (const char* marker : {"SeeSawHand", "CandyShopHand"})
        EXPECT_EQ(shown(std::string("Indicators/") + marker), o.marker && std::string(o.marker) == marker) << marker;
    EXPECT_EQ(game::CleaningObj::next, o.finishes);
    // Finishing gives 2 whatever the lock was before, even 0; opening a next piece leaves the lock
    // as it was.
    EXPECT_EQ(eng::settings().get(game::prefs::kLock), o.finishes ? 2 : o.lock_before);
}

// Only the step from 2 to 3 finishes the level, tried with the lock at 0, 1 and 2. The last row
// goes from 3 to 4 and must neither open a piece nor raise the finale flag again.
INSTANTIATE_TEST_SUITE_P(Cleaned, NextDo,
                         ::testing::Values(Opening{0, 1, "SeeSaw", "SeeSawHand", false},
                                           Opening{1, 1, "CandyShop", "CandyShopHand", false},
                                           Opening{2, 0, nullptr, nullptr, true},
                                           Opening{2, 1, nullptr, nullptr, true},
                                           Opening{2, 2, nullptr, nullptr, true},
                                           Opening{3, 2, nullptr, nullptr, false}));

}  // namespace
}  // namespace cleaning_test
