/*
 * Drives a draggable tool with simulated pointer events and checks the press, follow, placing and
 * release steps, mostly through a shared journal of hook names. A press records the offset and
 * pauses the highlight, held frames move the tool and test it against its mark, and a release
 * sends it back to where its component started. Placing or retiring removes the drag parts at the
 * end of the frame, so those tests step before looking for them. The event type is also tested
 * alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/base/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/action_event.hpp"
#include "game/levels/common/level_drag.hpp"
#include "level_kit.hpp"
#include "support/pointer.hpp"
#include "support/engine_fixture.hpp"

namespace {

using level_test::journal;
using testing_support::move_to;
using testing_support::press_at;
using testing_support::release_at;

// A tool on its own depth and its mark, far apart; `drag` names the tool's drag component.
std::string scene(const std::string& drag, bool with_touch_sound = true) {
    // The tool's depth of 0.5, its sorting order 7 and the mark's alpha 0 are starting values that
    // a press or drag changes, so the tests can see both the change and the return.
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5}]},)" +
           std::string(with_touch_sound
                           ? R"({"name": "TouchSound", "components": [{"type": "AudioSource", "clip": "touch"}]},)"
                           : "") +
           R"({"name": "Tool", "position": [-3, 1, 0.5], "components": [
        {"type": "Sprite", "sprite": "common/square", "sortingOrder": 7},
        {"type": "BoxCollider"}, {"type": "selectEffect"}, {"type": ")" +
           drag + R"("}]},
      {"name": "PTool", "position": [3, -1, 0.5],
       "components": [{"type": "Sprite", "sprite": "common/square", "color": [1, 1, 1, 0]}]}
    ]})";
}

// Pointer positions lie in the plane z 0 while the objects sit at z 0.5. The two points are about
// 6.3 apart, far outside the placing distance of 0.4.
constexpr eng::Vec3 kToolAt{-3, 1, 0};
constexpr eng::Vec3 kMarkAt{3, -1, 0};

class LevelDragTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        level_test::register_components();
        // The journal is one list for the whole process, so lines from an earlier test would
        // otherwise spoil the comparisons.
        journal().clear();
    }
    // Pos and Sort are recorded when the drag component starts, so the frame run here has to come
    // before any pointer event or move of the tool.
    void build(const std::string& drag = "TestDrag", bool with_touch_sound = true) {
        load_json(scene(drag, with_touch_sound));
        step();  // components start
    }
    eng::GameObject& tool() { return obj("Tool"); }
    // Looked up by the base class, which finds whichever drag type the scene was built with.
    game::LevelDrag& drag() { return tool().get<game::LevelDrag>(); }
    float mark_alpha() { return obj("PTool").get<eng::Sprite>().color.a; }
    int order() { return tool().get<eng::Sprite>().sorting_order; }
    // Notes the three events into the journal, as a subscriber would.
    void listen() {
        (void)drag().ActionDownEvent.add([] { journal().push_back("down event"); });
        (void)drag().ActionMoveEvent.add([] { journal().push_back("move event"); });
        (void)drag().ActionUpEvent.add([] { journal().push_back("up event"); });
    }
};

void expect_near(eng::Vec3 got, eng::Vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(ActionEventTest, RemovingOneCallbackLeavesTheOthers) {
    game::ActionEvent event;
    std::vector<std::string> calls;
    const auto first = event.add([&] { calls.push_back("first"); });
    (void)event.add([&] { calls.push_back("second"); });
    const auto third = event.add([&] { calls.push_back("third"); });

    EXPECT_TRUE(event.remove(first));
    EXPECT_FALSE(event.remove(first)) << "a token removes its callback once";
    event.raise();
    // Removing the first callback keeps the other two in the order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "third"}));

    // A callback that removes another mid-raise: the raise still calls the ones subscribed when
    // it began; the next raise does not.
    calls.clear();
    (void)event.add([&] {
        calls.push_back("remover");
        event.remove(third);
    });
    event.raise();
    event.raise();
    // In the second raise the remover runs again with a token already used; that removal finds
    // nothing and has no effect.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "third", "remover", "second", "remover"}));
}

TEST_F(LevelDragTest, StepsRunInTheirOrderAndEventsReachOnlyTheSubscribersLeft) {
    build();
    listen();
    int removed_calls = 0;
    auto& d = drag();
    // These extra subscribers are removed before anything is raised, so the counter must stay at
    // 0.
    const auto gone_down = d.ActionDownEvent.add([&] { ++removed_calls; });
    const auto gone_move = d.ActionMoveEvent.add([&] { ++removed_calls; });
    const auto gone_up = d.ActionUpEvent.add([&] { ++removed_calls; });
    EXPECT_TRUE(d.ActionDownEvent.remove(gone_down));
    EXPECT_TRUE(d.ActionMoveEvent.remove(gone_move));
    EXPECT_TRUE(d.ActionUpEvent.remove(gone_up));

    press_at(kToolAt);
    step();  // the press frame has no drag
    move_to({-1, 0, 0});
    // The pointer moved once, yet two frames give two follow and move pairs: following runs in
    // each held frame, not only when the pointer moves.
    step(2);
    release_at({-1, 0, 0});
    step();
    // The down event comes after the press steps and the up event after the resume, so subscribers
    // see the object with those steps done. The release frame has no follow.
    EXPECT_EQ(journal(), (std::vector<std::string>{"sound", "press", "down event",     //
                                                    "follow", "move event",            //
                                                    "follow", "move event",            //
                                                    "release", "after resume", "up event"}));
    EXPECT_EQ(removed_calls, 0);
}

TEST_F(LevelDragTest, PressTakesTheOffsetAndTheDragKeepsIt) {
    build();
    // Hidden beforehand so the last check can tell that neither the press nor the drag turns the
    // cursor on.
    eng::screen().cursor_visible = false;
    press_at(kToolAt + eng::Vec3{0.25f, -0.5f, 0});
    step();
    // The offset is object minus pointer: (-3, 1, 0.5) - (-2.75, 0.5, 0) = (-0.25, 0.5, 0.5).
    expect_near(drag().offset, {-0.25f, 0.5f, 0.5f}, 1e-3f);
    EXPECT_TRUE(obj("TouchSound").get<eng::AudioSource>().is_playing());
    EXPECT_EQ(order(), 55);
    EXPECT_FLOAT_EQ(mark_alpha(), 0.5f);

    move_to({1, 2, 0});
    step();
    // Pointer plus offset: 1 - 0.25 = 0.75 and 2 + 0.5 = 2.5.
    expect_near(tool().transform().position(), {0.75f, 2.5f, 0.5f}, 1e-3f);  // TestDrag keeps its depth
    // The distance is measured after the move, from the new position to the mark: 2.25 across and
    // 3.5 down, about 4.16.
    EXPECT_NEAR(drag().distance, eng::distance({0.75f, 2.5f, 0.5f}, {3, -1, 0.5f}), 1e-3f);
    EXPECT_FALSE(eng::screen().cursor_visible) << "only a release shows the cursor";
}

TEST_F(LevelDragTest, DefaultFollowHoldsTheObjectInThePlaneZZero) {
    build("KeepShownDrag");
    press_at(kToolAt);
    step();
    move_to({0, 0, 0});
    step();
    // KeepShownDrag does not override drag_z, so the tool's starting depth of 0.5 is replaced by
    // 0.
    expect_near(tool().transform().position(), {0, 0, 0}, 1e-3f);
}

TEST_F(LevelDragTest, PressAndReleaseWithoutAMoveJumpsToWhereTheComponentStarted) {
    build();
    // Moved on after its drag component started (a slide-in that went on, a mower let go).
    tool().transform().set_local_position({0, -2, 0.5f});
    eng::screen().cursor_visible = false;
    // Pressing at the tool's new place keeps the offset at zero in x and y, so any jump seen
    // afterwards comes from the release.
    press_at({0, -2, 0});
    step();
    release_at({0, -2, 0});
    step();
    // The release goes back to the position recorded at start, not to the one held at the press.
    expect_near(tool().transform().local_position(), {-3, 1, 0.5f});
    EXPECT_EQ(drag().Pos, (eng::Vec3{-3, 1, 0.5f}));
    EXPECT_EQ(drag().CPosition, drag().Pos);
    EXPECT_EQ(drag().Result, drag().Pos);
    // The press raised the order to 55; the 7 comes back from the value recorded at start.
    EXPECT_EQ(order(), 7);
    EXPECT_FLOAT_EQ(mark_alpha(), 0.0f);
    EXPECT_TRUE(eng::screen().cursor_visible);
}

TEST_F(LevelDragTest, APlacedObjectRaisesMoveInThatFrameAndGetsNoRelease) {
    build();
    listen();
    press_at(kToolAt);
    step();
    // Drops the press lines so that the next comparison holds the placing frame alone.
    journal().clear();
    move_to(kMarkAt);  // no offset: the tool lands on its mark
    step();
    // The tool is 0 from its mark, under 0.4, so on_placed retires it between the follow and the
    // move event. The event is still raised because the component lives until the frame ends.
    EXPECT_EQ(journal(), (std::vector<std::string>{"follow", "placed", "move event"}));
    EXPECT_FALSE(tool().active_self());
    EXPECT_FLOAT_EQ(mark_alpha(), 1.0f);
    // The removals took effect at the end of the placing frame.
    EXPECT_EQ(tool().try_get<game::LevelDrag>(), nullptr);
    EXPECT_EQ(tool().try_get<game::selectEffect>(), nullptr);
    EXPECT_EQ(tool().try_get<eng::BoxCollider>(), nullptr);

    journal().clear();
    release_at(kMarkAt);
    step(2);
    EXPECT_TRUE(journal().empty()) << "no release step runs for a placed object";
    // Still on the mark: without a release step nothing carries the tool back to its start.
    expect_near(tool().transform().position(), {3, -1, 0.5f}, 1e-3f);
}

TEST_F(LevelDragTest, TheHighlightFreezesWhileHeldAndPulsesAgainAfterTheRelease) {
    build();
    step(10);  // the pulse is under way
    press_at(kToolAt);
    step();
    const float held = tool().transform().local_scale().x;
    EXPECT_GT(held, 1.0f);
    step(30);
    // Thirty frames without change show that the press pauses the pulse; a running one would have
    // altered the scale.
    EXPECT_FLOAT_EQ(tool().transform().local_scale().x, held);

    release_at(kToolAt);
    step(5);
    const float after = tool().transform().local_scale().x;
    EXPECT_GT(after, held) << "the pulse goes on from where it stopped";
    // 1.1 is the upper limit the pulse may reach, so resuming must not stack a new scale on top of
    // the held one.
    EXPECT_LE(after, 1.1f);
}

// One drag style by its registered name, and whether its object is still active after being
// retired.
struct RetireCase {
    const char* drag;
    bool shown_after;
};
// Found by gtest through the type's namespace, so it must stay beside RetireCase; failures then
// show the drag name.
void PrintTo(const RetireCase& c, std::ostream* os) { *os << c.drag; }

class RetireTest : public LevelDragTest, public ::testing::WithParamInterface<RetireCase> {};

TEST_P(RetireTest, OnEnableFalseRemovesTheDragPartsAndHidesUnlessKeptShown) {
    build(GetParam().drag);
    tool().send("OnEnableFalse");
    // Hiding happens during the call itself, so it is checked before the step; the components go
    // only when that frame ends.
    EXPECT_EQ(tool().active_self(), GetParam().shown_after);
    step();
    EXPECT_EQ(tool().try_get<game::LevelDrag>(), nullptr);
    EXPECT_EQ(tool().try_get<game::selectEffect>(), nullptr);
    EXPECT_EQ(tool().try_get<eng::BoxCollider>(), nullptr);
    // Only the drag parts go: the sprite must outlive them for a style that stays shown.
    EXPECT_NE(tool().try_get<eng::Sprite>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Styles, RetireTest,
                         ::testing::Values(RetireCase{"TestDrag", false}, RetireCase{"KeepShownDrag", true}));

TEST_F(LevelDragTest, TheBasketStyleRecordsOnlyPosAndSortAndShowsItsOwnFields) {
    build("KeepShownDrag");
    EXPECT_EQ(drag().Pos, (eng::Vec3{-3, 1, 0.5f}));
    EXPECT_EQ(drag().Sort, 7);
    // With records_lane_points off, start leaves CPosition and Result at their zero defaults
    // although Pos is recorded.
    EXPECT_EQ(drag().CPosition, eng::Vec3{});
    EXPECT_EQ(drag().Result, eng::Vec3{});

    const eng::ClassInfo* truck = eng::registry().find("KeepShownDrag");
    const eng::ClassInfo* standard = eng::registry().find("TestDrag");
    // Both pointers are dereferenced below, so an unregistered name has to end the test here.
    ASSERT_TRUE(truck && standard);
    for (const char* f : {"screenPoint", "offset", "Pos", "cPos", "Sort", "distance", "a"}) {
        EXPECT_NE(truck->find_field(f), nullptr) << f;
        EXPECT_NE(standard->find_field(f), nullptr) << f;
    }
    // The C++ members exist in both types through LevelDrag; what differs is the field set chosen
    // at registration.
    for (const char* f : {"Result", "CPosition", "Diff"}) {
        EXPECT_EQ(truck->find_field(f), nullptr) << f;
        EXPECT_NE(standard->find_field(f), nullptr) << f;
    }
}

TEST_F(LevelDragTest, AMissingTouchSoundEndsThePressAtThatStep) {
    build("TestDrag", /*with_touch_sound=*/false);
    listen();
    press_at(kToolAt);
    step();
    // The failure is reported in the log and the step still returns, so the test can inspect what
    // was left undone.
    EXPECT_TRUE(eng::log().contains("TouchSound"));
    EXPECT_EQ(order(), 7) << "the press steps after the sound did not run";
    // TestDrag notes the sound before calling the base step that fails, so this one line appears,
    // with no press and no down event after it.
    EXPECT_EQ(journal(), std::vector<std::string>{"sound"});
    const float scale = tool().transform().local_scale().x;
    step(3);
    // A changing scale shows that pausing the highlight comes later in the press than the sound.
    EXPECT_NE(tool().transform().local_scale().x, scale) << "the pulse was not paused";
}

}  // namespace
