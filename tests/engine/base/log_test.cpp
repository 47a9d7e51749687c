#include "engine/base/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// An SDK's worker may write while the main thread reads: no line is lost or torn, and each
// writer's lines stay in its order.
TEST(LogTest, WritersOnSeveralThreadsLoseNothing) {
    eng::log().clear();
    constexpr int kThreads = 4, kLines = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) eng::debug_log("w" + std::to_string(t) + " " + std::to_string(i));
        });
    std::size_t seen_while_writing = 0;
    for (int i = 0; i < 50; ++i) seen_while_writing += eng::log().take_new().size();
    for (auto& w : writers) w.join();
    seen_while_writing += eng::log().take_new().size();
    EXPECT_EQ(seen_while_writing, static_cast<std::size_t>(kThreads * kLines));

    std::vector<int> next(kThreads, 0);
    for (const std::string& line : eng::log().lines()) {
        const int t = line[1] - '0';
        ASSERT_EQ(line, "w" + std::to_string(t) + " " + std::to_string(next[t])) << "out of order or torn";
        ++next[t];
    }
    for (int n : next) EXPECT_EQ(n, kLines);
    eng::log().clear();
}

}  // namespace
