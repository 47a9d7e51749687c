/*
 * Checks that an error inside game code ends only the callback it came from, leaves a line in the
 * log and lets the frame go on. Failures are provoked in updates, routines, methods called by name
 * and queued callbacks. Most tests read the order of events from the journal that the probes
 * share, so they clear it just before the step under test.
 */
#include <gtest/gtest.h>

#include "engine/base/main_thread_queue.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/routine/routine.hpp"
#include "support/core_fixture.hpp"
#include "support/probe.hpp"

using testing_support::CoreTest;
using testing_support::Probe;

namespace {

class ErrorModelTest : public CoreTest {};

TEST_F(ErrorModelTest, UpdateThatLooksUpAMissingNameEndsThereAndTheFrameGoesOn) {
    Probe::add_to(make("A"), "a").find_on_update = "Ghost";
    Probe::add_to(make("B"), "b");
    step(2);
    // The failing update still counts, so 2 shows that the thrower was called again in the second
    // frame.
    EXPECT_EQ(obj("A").get<Probe>().updates, 2);
    EXPECT_EQ(obj("B").get<Probe>().updates, 2);  // the later component still ran
    const auto& j = Probe::journal();
    // An "a.found" entry would mean that the update ran on past the failed look-up.
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.found"), 0);
    EXPECT_TRUE(eng::log().contains("error: Probe.update on \"A\": no shown object named \"Ghost\""));
}

TEST_F(ErrorModelTest, RoutineThatLooksUpAMissingNameEndsAtThatStep) {
    Probe::add_to(make("A"), "a");
    step();
    Probe& p = obj("A").get<Probe>();
    p.start_routine(p.LookFor("Ghost"), "LookFor");
    // The look-up has not been reached yet: the routine is waiting after its first part.
    EXPECT_EQ(engine().routines().running(), 1u);
    step();
    EXPECT_EQ(engine().routines().running(), 0u);
    EXPECT_EQ(Probe::journal().back(), "a.LookFor.begin");
    EXPECT_TRUE(eng::log().contains("LookFor: no shown object named \"Ghost\""));
    step();  // and the next frame runs
    // Three steps give three updates: the routine's failure cost its component none.
    EXPECT_EQ(p.updates, 3);
}

TEST_F(ErrorModelTest, SendCallsByNameWithOrWithoutTheNumber) {
    eng::GameObject& a = make("A");
    Probe::add_to(a, "a");
    // Two probes on one object show that a send reaches both, in the order they were added.
    Probe::add_to(a, "a2");
    Probe::journal().clear();
    struct Case { const char* method; std::optional<int> number; std::vector<std::string> expected; };
    // A method without a parameter ignores the number, and one that takes a number gets 0 when
    // none is sent.
    const Case cases[] = {
        {"Ping", std::nullopt, {"a.Ping", "a2.Ping"}},
        {"Ping", 7, {"a.Ping", "a2.Ping"}},          // the number is dropped
        {"Take", 2, {"a.Take(2)", "a2.Take(2)"}},
        {"Take", std::nullopt, {"a.Take(0)", "a2.Take(0)"}},
    };
    for (const Case& c : cases) {
        Probe::journal().clear();
        obj("A").send(c.method, c.number);
        EXPECT_EQ(Probe::journal(), c.expected) << c.method;
    }
}

TEST_F(ErrorModelTest, SendStartsARoutineHandlerThatRunsOn) {
    Probe::add_to(make("A"), "a");
    Probe::journal().clear();
    obj("A").send("Slow");
    // No frame has run since the send, so the handler's first part must have run inside the call.
    EXPECT_EQ(Probe::journal(), std::vector<std::string>{"a.Slow.begin"});
    run_for(0.5);
    EXPECT_EQ(Probe::journal().back(), "a.Slow.end");
}

TEST_F(ErrorModelTest, SendOfAnUnknownNameOnlyLogs) {
    make("A").add<Probe>();
    Probe::journal().clear();
    obj("A").send("Nope");
    EXPECT_TRUE(Probe::journal().empty());
    EXPECT_TRUE(eng::log().contains("error: \"A\" has no method \"Nope\""));
}

}  // namespace

// Whatever a callback throws, not only std::exception, ends that callback with one error line.
struct OddThrower : eng::Component {
    int updates = 0;
    void update() override {
        // Counted before the throw, so the total shows how often update was called, not how often
        // it finished.
        ++updates;
        throw 42;
    }
    void Boom() { throw 7; }
    eng::Routine Crash() {
        // The wait puts the throw into a later frame, where the routine is resumed, instead of
        // inside the send.
        co_await eng::next_frame();
        throw 'x';
    }
};

TEST_F(ErrorModelTest, EveryBoundaryCatchesAnyThrowWithTheSameLine) {
    static const bool registered = [] {
        eng::registry().add<OddThrower>("OddThrower").method("Boom", &OddThrower::Boom).method("Crash", &OddThrower::Crash);
        return true;
    }();
    (void)registered;
    make("T").add<OddThrower>();
    Probe::add_to(make("B"), "b");
    eng::MainThreadQueue queue;
    queue.post([] { throw std::string("not an exception class"); });
    bool later_ran = false;
    queue.post([&] { later_ran = true; });
    // The count includes the callback that threw, and the one queued behind it still runs.
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_TRUE(later_ran);
    obj("T").send("Boom");
    obj("T").send("Crash");
    step(3);
    EXPECT_EQ(obj("T").get<OddThrower>().updates, 3);
    EXPECT_EQ(obj("B").get<Probe>().updates, 3);  // the frame went on past the thrower
    const char* lines[] = {"error: handed-over callback: unknown error", "error: OddThrower.Boom on \"T\": unknown error",
                           "error: Crash: unknown error", "error: OddThrower.update on \"T\": unknown error"};
    for (const char* line : lines) EXPECT_TRUE(eng::log().contains(line)) << line;
    // One from the queue, one from Boom, one from Crash and three from update make 6.
    EXPECT_EQ(eng::log().errors(eng::ErrorKind::Exception), 6);  // update threw in each of three frames
    EXPECT_EQ(engine().routines().running(), 0u);
}
