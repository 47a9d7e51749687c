/*
 * Checks when routines run, wait and end, using a component that notes each step with the game
 * time at which it happened. Starting a routine runs it up to its first wait at once; after that
 * it moves on only as frames pass. Tests therefore start a routine, advance the clocks by a chosen
 * amount and compare the marks. Others end routines from outside, by hiding or destroying the
 * object, or from inside, by a throw.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "support/core_fixture.hpp"

using testing_support::CoreTest;
using testing_support::kFrame;

namespace {

class Recorder : public eng::Component {
public:
    std::vector<std::pair<std::string, double>> marks;
    // The stamp is game time even after a real-time wait, so the two agree only while the game
    // clock is not paused.
    void mark(const std::string& what) { marks.emplace_back(what, eng::time().time); }

    eng::Routine waits(double game, double real) {
        mark("begin");
        co_await eng::seconds(game);
        mark("game");
        co_await eng::real_seconds(real);
        mark("real");
        co_await eng::next_frame();
        mark("frame");
    }
    eng::Routine inner() {
        mark("inner.begin");
        co_await eng::seconds(0.1);
        mark("inner.end");
    }
    eng::Routine outer() {
        mark("outer.begin");
        co_await inner();
        mark("outer.end");
    }
    eng::Routine forever() {
        // This loop has no exit of its own, so the routine lasts until something outside ends it.
        for (;;) {
            mark("tick");
            co_await eng::next_frame();
        }
    }
    eng::Routine throws_inside() {
        // Waiting here first makes the throw happen on a later frame, not inside start_routine.
        co_await inner();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public CoreTest {
protected:
    Recorder& recorder() {
        // Made on first use and then reused. Each test gets a new fixture object, so the pointer
        // starts out null every time.
        if (!rec_) rec_ = &world().create("R").add<Recorder>();
        return *rec_;
    }
    Recorder* rec_ = nullptr;
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenWaitsGameAndRealTime) {
    Recorder& r = recorder();
    r.start_routine(r.waits(0.5, 0.25));
    ASSERT_EQ(r.marks.size(), 1u);
    // Stops one frame short of the 0.5 s wait, so the single step after it must be the one that
    // ends it.
    run_for(0.5 - kFrame);
    EXPECT_EQ(r.marks.size(), 1u);
    step();
    ASSERT_EQ(r.marks.size(), 2u);
    EXPECT_NEAR(r.marks[1].second, 0.5, 1e-9);
    run_for(0.25);
    ASSERT_EQ(r.marks.size(), 3u);
    // 0.5 s of game time and then 0.25 s of real time: the second wait starts counting when the
    // first ends.
    EXPECT_NEAR(r.marks[2].second, 0.75, 1e-9);
    step();
    ASSERT_EQ(r.marks.size(), 4u);
}

TEST_F(RoutineTest, ZeroWaitResumesAtTheNextFrameNotTheSame) {
    Recorder& r = recorder();
    r.start_routine(r.forever());
    EXPECT_EQ(r.marks.size(), 1u);
    step(3);
    // One mark from the start and one from each of three frames. A wait that resumed in the same
    // frame would give more.
    EXPECT_EQ(r.marks.size(), 4u);
}

TEST_F(RoutineTest, PausedGameClockHoldsGameWaitsButNotRealOnes) {
    Recorder& game = recorder();
    Recorder& real = world().create("Real").add<Recorder>();
    game.start_routine(game.waits(0.2, 0.0));
    real.start_routine(real.waits(0.0, 0.1));
    step();  // the real one is past its game wait of 0
    engine().set_paused(true);
    for (int i = 0; i < 30; ++i) engine().frame(kFrame);
    EXPECT_EQ(game.marks.size(), 1u);  // still before its 0.2 s of game time
    // The three marks are "begin", "game" and "real"; the last needs the real-time wait to finish
    // during the pause.
    EXPECT_GE(real.marks.size(), 3u);  // its real-time wait went by
    engine().set_paused(false);
    run_for(0.2);
    EXPECT_GE(game.marks.size(), 2u);
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
    Recorder& r = recorder();
    r.start_routine(r.outer());
    // Longer than the 0.1 s that inner waits, so both routines have time to finish.
    run_for(0.2);
    std::vector<std::string> order;
    for (auto& [m, t] : r.marks) order.push_back(m);
    EXPECT_EQ(order, (std::vector<std::string>{"outer.begin", "inner.begin", "inner.end", "outer.end"}));
}

TEST_F(RoutineTest, HidingOrDestroyingTheObjectEndsItsRoutines) {
    Recorder& r = recorder();
    r.start_routine(r.forever());
    r.start_routine(r.outer());
    // The outer routine and the inner one it awaits count as one.
    EXPECT_EQ(engine().routines().running(), 2u);
    r.game_object().set_active(false);
    EXPECT_EQ(engine().routines().running(), 0u);
    r.game_object().set_active(true);
    r.start_routine(r.forever());
    eng::destroy(r.game_object());
    // Destruction takes effect at the end of the frame, so the count is read after a step.
    step();
    EXPECT_EQ(engine().routines().running(), 0u);
}

TEST_F(RoutineTest, RoutineStartedOnAHiddenObjectDoesNotRun) {
    Recorder& r = recorder();
    r.game_object().set_active(false);
    // The returned 0 means nothing was started: not even the part before the first wait ran.
    EXPECT_EQ(r.start_routine(r.forever()), 0u);
    EXPECT_TRUE(r.marks.empty());
}

TEST_F(RoutineTest, ThrowInsideEndsTheRoutineAndIsLogged) {
    Recorder& r = recorder();
    r.start_routine(r.throws_inside(), "Thrower");
    run_for(0.2);
    EXPECT_EQ(engine().routines().running(), 0u);
    EXPECT_TRUE(eng::log().contains("error: Thrower: boom"));
}

}  // namespace
