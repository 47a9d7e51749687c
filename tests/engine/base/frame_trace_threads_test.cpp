#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/base/frame_trace.hpp"
#include "engine/base/log.hpp"

namespace {

using eng::FrameTrace;
using eng::TracePhase;
using nlohmann::json;

std::int64_t g_now_ns = 0;
std::int64_t fake_clock() { return g_now_ns; }

// A worker that writes a log line (whose writing is a phase on the main thread) neither adds a
// phase to the main thread's frame nor nests one inside whatever the main thread has open.
TEST(FrameTraceThreadsTest, APhaseOnAnotherThreadIsNotTheMainThreadsTime) {
    g_now_ns = 1'000'000'000;
    FrameTrace::start("", 5.0, fake_clock);
    {
        TracePhase update("update");
        std::thread worker([] {
            TracePhase own("worker phase");
            eng::debug_log("a line from a worker");
        });
        worker.join();
        g_now_ns += 10'000'000;
    }
    FrameTrace::frame_done();
    FrameTrace::stop();
    const auto lines = FrameTrace::lines();
    ASSERT_EQ(lines.size(), 2u);
    const json slow = json::parse(lines.front());
    EXPECT_EQ(slow["phases"].size(), 1u) << slow.dump();
    EXPECT_TRUE(slow["phases"].contains("update"));
    EXPECT_EQ(json::parse(lines.back())["run_phases"].size(), 1u) << lines.back();
}

}  // namespace
