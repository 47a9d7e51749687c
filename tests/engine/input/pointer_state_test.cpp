/*
 * Feeds lists of input events to a PointerState, one list per frame, and checks the pointer flags
 * and the touch list that result. The same object is carried from frame to frame because what it
 * reports depends on earlier ones: a press turns into a hold, and a finger goes from began to
 * stationary. Two helpers turn the state into short strings so that a whole frame can be compared
 * at once. The second argument of begin_frame says whether more than one finger is accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/pointer_state.hpp"

namespace {

using eng::InputEvent;
using eng::PointerState;
using eng::TouchPhase;
using T = InputEvent::Type;

// Without a finger the event gets -1, which stands for the mouse.
InputEvent ev(T type, float x = 0, float y = 0, std::int64_t finger = -1) { return {type, {x, y}, finger}; }

// "p" pressed this frame, "h" held, "r" released this frame; "-" for none of them.
std::string pointer_flags(const PointerState& s) {
    std::string out;
    if (s.went_down()) out += "p";
    if (s.held()) out += "h";
    if (s.went_up()) out += "r";
    return out.empty() ? "-" : out;
}

// Joins finger and phase in the order the state lists them, as in "1:moved 2:began", so a change
// in that order also fails a test.
std::string phases(const PointerState& s) {
    // Indexed by the numeric value of TouchPhase: the words must stay in the order of that enum.
    static const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
    std::string out;
    for (const eng::Touch& t : s.touches()) {
        if (!out.empty()) out += " ";
        out += std::to_string(t.finger) + ":" + names[static_cast<int>(t.phase)];
    }
    return out.empty() ? "none" : out;
}

TEST(PointerStateTest, PressHoldAndReleaseFrameByFrame) {
    struct Case {
        const char* what;
        std::vector<std::vector<InputEvent>> frames;
        std::vector<std::string> expected;
    };
    // A press counts as held in its own frame, hence "ph". A tap is over by the end of its frame
    // and gives "pr" without the hold, while a release followed by a new press gives all three.
    const Case cases[] = {
        {"mouse over three frames",
         {{ev(T::PointerDown)}, {}, {ev(T::PointerMove, 5, 5)}, {ev(T::PointerUp)}, {}},
         {"ph", "h", "h", "r", "-"}},
        {"a quick tap inside one frame", {{ev(T::PointerDown), ev(T::PointerUp)}, {}}, {"pr", "-"}},
        {"released and pressed again in one frame", {{ev(T::PointerDown)}, {ev(T::PointerUp), ev(T::PointerDown)}, {}},
         {"ph", "phr", "h"}},
        {"a stray release is no release", {{ev(T::PointerUp)}, {ev(T::PointerMove)}}, {"-", "-"}},
        {"a finger is the pointer",
         {{ev(T::TouchBegan, 1, 1, 7)}, {ev(T::TouchMoved, 2, 2, 7)}, {ev(T::TouchEnded, 2, 2, 7)}, {}},
         {"ph", "h", "r", "-"}},
        {"a finger tapping inside one frame", {{ev(T::TouchBegan, 1, 1, 7), ev(T::TouchEnded, 1, 1, 7)}, {}, {}},
         {"pr", "-", "-"}},
        {"a canceled finger lets go", {{ev(T::TouchBegan, 1, 1, 7)}, {ev(T::TouchCanceled, 1, 1, 7)}}, {"ph", "r"}},
    };
    for (const Case& c : cases) {
        // A new state for each row, so a press left over from one row cannot reach the next.
        PointerState s;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            s.begin_frame(c.frames[f], true);
            // Takes the expected text by frame number, so a row needs as many expected strings as
            // it has frames.
            EXPECT_EQ(pointer_flags(s), c.expected[f]) << c.what << ", frame " << f;
        }
    }
}

TEST(PointerStateTest, PointerFollowsItsEventsInOrder) {
    PointerState s;
    s.begin_frame({ev(T::PointerDown, 10, 20), ev(T::PointerMove, 30, 40)}, true);
    EXPECT_EQ(s.position(), (eng::Vec2{30, 40}));
    // One press makes one transition, and it keeps its own position although the pointer has moved
    // on by the end of the frame.
    ASSERT_EQ(s.transitions().size(), 1u);
    EXPECT_EQ(s.transitions()[0].position, (eng::Vec2{10, 20})) << "the press happened where the pointer went down";
    s.begin_frame({}, true);
    EXPECT_EQ(s.position(), (eng::Vec2{30, 40})) << "the position stays between events";
}

TEST(PointerStateTest, TouchPhasesAcrossFrames) {
    PointerState s;
    s.begin_frame({ev(T::TouchBegan, 100, 100, 1)}, true);
    EXPECT_EQ(phases(s), "1:began");
    s.begin_frame({}, true);
    EXPECT_EQ(phases(s), "1:stationary");
    s.begin_frame({ev(T::TouchMoved, 110, 100, 1), ev(T::TouchMoved, 120, 90, 1), ev(T::TouchBegan, 5, 5, 2)}, true);
    EXPECT_EQ(phases(s), "1:moved 2:began");
    // Two moves in one frame add up: from (100,100) over (110,100) to (120,90) is (20,-10), not
    // just the last part.
    EXPECT_EQ(s.find_touch(1)->delta, (eng::Vec2{20, -10}));
    EXPECT_EQ(s.position(), (eng::Vec2{120, 90})) << "the first finger is the pointer";
    s.begin_frame({ev(T::TouchEnded, 120, 90, 1), ev(T::TouchMoved, 6, 5, 2)}, true);
    // A lifted finger stays in the list for the frame in which it ended and is gone in the next.
    EXPECT_EQ(phases(s), "1:ended 2:moved");
    EXPECT_TRUE(s.went_up());
    EXPECT_FALSE(s.held()) << "the second finger does not take over a pointer that went up";
    s.begin_frame({}, true);
    EXPECT_EQ(phases(s), "2:stationary");
    EXPECT_EQ(s.find_touch(1), nullptr);
}

TEST(PointerStateTest, FingerThatComesAndGoesInOneFrameShowsBeganThenEnded) {
    PointerState s;
    // A touch shows one phase per frame, so began, ended and began again need three frames to be
    // seen. Order is kept: the second began waits until the ended has been shown.
    s.begin_frame({ev(T::TouchBegan, 1, 1, 4), ev(T::TouchEnded, 1, 1, 4), ev(T::TouchBegan, 2, 2, 4)}, true);
    EXPECT_EQ(phases(s), "4:began");
    s.begin_frame({}, true);
    EXPECT_EQ(phases(s), "4:ended") << "the lift was held over a frame";
    s.begin_frame({}, true);
    EXPECT_EQ(phases(s), "4:began") << "and the finger's next touch kept its place behind it";
    EXPECT_EQ(pointer_flags(s), "ph");
}

TEST(PointerStateTest, MultiTouchOffIgnoresASecondFingerEntirely) {
    PointerState s;
    s.begin_frame({ev(T::TouchBegan, 10, 10, 1), ev(T::TouchBegan, 50, 50, 2)}, false);
    EXPECT_EQ(phases(s), "1:began");
    // Finger 2 was turned away when it came down, so its later events neither add a touch nor move
    // or release the pointer, which stays at (10,10).
    s.begin_frame({ev(T::TouchMoved, 60, 60, 2), ev(T::TouchEnded, 60, 60, 2)}, false);
    EXPECT_EQ(phases(s), "1:stationary");
    EXPECT_EQ(pointer_flags(s), "h") << "the second finger's lift is not the pointer's";
    EXPECT_EQ(s.position(), (eng::Vec2{10, 10}));
    s.begin_frame({ev(T::TouchEnded, 10, 10, 1)}, false);
    EXPECT_EQ(pointer_flags(s), "r");
    // No finger is down any more, yet a move alone does not let finger 2 in.
    s.begin_frame({ev(T::TouchMoved, 70, 70, 2)}, false);
    EXPECT_EQ(phases(s), "none") << "a finger that was ignored stays ignored";
    EXPECT_EQ(pointer_flags(s), "-");
}

TEST(PointerStateTest, SwitchingMultiTouchOffKeepsOnlyThePointerFinger) {
    PointerState s;
    s.begin_frame({ev(T::TouchBegan, 10, 10, 1), ev(T::TouchBegan, 50, 50, 2)}, true);
    EXPECT_EQ(phases(s), "1:began 2:began");
    // Finger 2 drops out of the list at once, without an ended or canceled phase being shown for
    // it.
    s.begin_frame({}, false);
    EXPECT_EQ(phases(s), "1:stationary");
}

TEST(PointerStateTest, BackKeyCountsInTheFrameItWentDown) {
    PointerState s;
    // Two key events in one frame set the same flag. It lasts for that frame and is cleared by the
    // next begin_frame.
    s.begin_frame({ev(T::BackKey), ev(T::BackKey)}, true);
    EXPECT_TRUE(s.back_went_down());
    s.begin_frame({}, true);
    EXPECT_FALSE(s.back_went_down());
}

}  // namespace
