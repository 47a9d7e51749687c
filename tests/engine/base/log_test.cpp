#include "engine/base/log.hpp"

#include <SDL_log.h>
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

// A normal run writes out only warnings and errors; the game's chatter stays in the log for the
// driver's `log`, and --verbose writes it out too. Every line is kept whatever is written out.
TEST(LogTest, WhatIsWrittenOutFollowsTheEchoLevelAndEveryLineIsKept) {
    using Echo = eng::Log::Echo;
    struct Case {
        Echo echo;
        bool info, warning, error;  // written out
    };
    const Case cases[] = {
        {Echo::Nothing, false, false, false},
        {Echo::Problems, false, true, true},
        {Echo::Everything, true, true, true},
    };
    for (const Case& c : cases) {
        eng::log().clear();
        eng::log().set_echo(c.echo);
        testing::internal::CaptureStderr();
        eng::debug_log("progress bar working..");
        eng::warning_log("settings kept in memory");
        eng::error_log("sound \"x\" does not read");
        const std::string out = testing::internal::GetCapturedStderr();
        eng::log().set_echo(Echo::Nothing);
        const int echo = static_cast<int>(c.echo);
        EXPECT_EQ(out.find("progress bar working..") != std::string::npos, c.info) << echo << ": " << out;
        EXPECT_EQ(out.find("settings kept in memory") != std::string::npos, c.warning) << echo << ": " << out;
        EXPECT_EQ(out.find("sound \"x\" does not read") != std::string::npos, c.error) << echo << ": " << out;
        EXPECT_EQ(eng::log().lines(), (std::vector<std::string>{"progress bar working..", "warning: settings kept in memory",
                                                                 "error: sound \"x\" does not read"}));
    }
    eng::log().clear();
}

// Lines go out through SDL's log at their own priority, so a phone's system log files them as
// such; SDL says the priority, so the kept line's "error: " is not said twice. A fatal line goes
// out whatever the echo.
TEST(LogTest, LinesGoOutThroughSdlsLogAtTheirPriority) {
    struct Heard {
        int priority;
        std::string text;
    };
    static std::vector<Heard> heard;
    heard.clear();
    SDL_LogOutputFunction before = nullptr;
    void* before_data = nullptr;
    SDL_LogGetOutputFunction(&before, &before_data);
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority p, const char* m) { heard.push_back({p, m}); }, nullptr);

    eng::log().set_echo(eng::Log::Echo::Everything);
    eng::debug_log("X1 :0.5");
    eng::warning_log("settings kept in memory");
    eng::error_log("sound \"x\" does not read");
    eng::log().set_echo(eng::Log::Echo::Nothing);
    eng::log().fatal("scene \"Ground\" cannot be loaded");
    SDL_LogSetOutputFunction(before, before_data);

    ASSERT_EQ(heard.size(), 4u);
    const Heard want[] = {{SDL_LOG_PRIORITY_INFO, "X1 :0.5"},
                          {SDL_LOG_PRIORITY_WARN, "settings kept in memory"},
                          {SDL_LOG_PRIORITY_ERROR, "sound \"x\" does not read"},
                          {SDL_LOG_PRIORITY_CRITICAL, "scene \"Ground\" cannot be loaded"}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(heard[i].priority, want[i].priority) << i;
        EXPECT_EQ(heard[i].text, want[i].text) << i;
    }
    EXPECT_EQ(eng::log().lines().back(), "error: scene \"Ground\" cannot be loaded");
    eng::log().clear();
}

}  // namespace
