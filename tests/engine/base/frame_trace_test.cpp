/*
 * Checks eng::FrameTrace, which times nested phases, gathers notes and writes a JSON line for each
 * frame over a threshold, then a summary when it stops. Time comes from a counter that the tests
 * move with pass_ms, so durations can be compared exactly. A test starts the trace, opens
 * TracePhase objects whose scope is the phase, and ends each frame with frame_done(). The trace is
 * static and shared by all the tests, so the fixture stops it after each one.
 */
#include "engine/base/frame_trace.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace {

using eng::FrameTrace;
using eng::TracePhase;
using nlohmann::json;

// The trace's wall clock, moved by the tests alone: a frame takes exactly as long as a test says,
// however busy the machine is.
std::int64_t g_now_ns = 0;
// Reading the clock does not move it, so a phase with no pass_ms inside measures exactly 0.
std::int64_t fake_clock() { return g_now_ns; }
// Milliseconds become whole nanoseconds: 2 adds 2,000,000. Any fraction of a nanosecond is cut
// off.
void pass_ms(double ms) { g_now_ns += static_cast<std::int64_t>(ms * 1e6); }

class FrameTraceTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has left the test early, so a trace cannot stay on into the next
    // test. It also follows tests that never started the trace or stopped it themselves, so stop()
    // has to accept a trace that is off.
    void TearDown() override { FrameTrace::stop(); }
    // The clock is set back before the trace starts, so no time left over from an earlier test
    // counts in the first frame.
    static void start(std::string path, double threshold_ms) {
        g_now_ns = 1'000'000'000;
        FrameTrace::start(std::move(path), threshold_ms, fake_clock);
    }
};

TEST_F(FrameTraceTest, OffItRecordsNothing) {
    const auto before = FrameTrace::lines();  // a trace stopped earlier keeps its lines
    {
        // With the trace off, opening a phase, adding a note and ending a frame must all be
        // harmless, since callers do not ask first whether it is on.
        TracePhase p("update");
        FrameTrace::note("scene Ground");
    }
    FrameTrace::frame_done();
    EXPECT_FALSE(FrameTrace::on());
    EXPECT_EQ(FrameTrace::lines(), before);
}

TEST_F(FrameTraceTest, ASlowFrameIsOneLineOfItsNestedPhasesAndWhatHappened) {
    start("", 0.0);
    {
        TracePhase p("frame");
        { TracePhase scene("scene load"); }
        { TracePhase scene("scene load"); }
    }
    {
        TracePhase p("render");
        // Declared after p, so it is nested in render and closes first. The 2 ms pass while both
        // are open and count in both.
        TracePhase present("present");
        FrameTrace::note("upload 1200x800");
        pass_ms(2);
    }
    // Joined before frame_done(), so the worker's note falls in this frame, and after the main
    // thread's note, which fixes the order checked below.
    std::thread worker([] { FrameTrace::note("from a worker"); });
    worker.join();
    FrameTrace::frame_done();

    const auto lines = FrameTrace::lines();
    ASSERT_EQ(lines.size(), 1u);
    const json line = json::parse(lines[0]);
    EXPECT_EQ(line["frame"], 1);
    const json& phases = line["phases"];
    for (const char* key : {"frame", "frame>scene load", "render", "render>present"})
        EXPECT_TRUE(phases.contains(key)) << key << " in " << lines[0];
    // Both runs have the same parent and name, so they share one entry. In an entry, index 0 is
    // the time in milliseconds and index 2 the number of runs.
    EXPECT_EQ(phases["frame>scene load"][2], 2) << "a phase run twice is counted twice";
    EXPECT_EQ(phases["render>present"][0].get<double>(), 2.0);
    EXPECT_EQ(phases["render"][0].get<double>(), 2.0);
    EXPECT_EQ(phases["frame"][0].get<double>(), 0.0);
    // The top-level phases and the time outside them make up the frame.
    EXPECT_EQ(line["ms"].get<double>(), 2.0);
    // Only top-level phases are added up: frame 0 + render 2 + outside 0 = 2. Adding the nested
    // present as well would give 4.
    EXPECT_EQ(line["outside_ms"].get<double>(), 0.0);
    EXPECT_EQ(line["notes"], json({"upload 1200x800", "from a worker"}));
    for (const char* key : {"cpu_ms", "process_cpu_ms", "preempted", "waits", "runnable"})
        EXPECT_TRUE(line.contains(key)) << key;
}

// The frames last 4.99, 5.01 and 5.0 ms against a threshold of 5. The dropped first frame still
// uses up a number, so the kept one is frame 2, and its note is dropped with it.
TEST_F(FrameTraceTest, OnlyFramesOverTheThresholdAreKeptAndNotesStayWithTheirFrame) {
    start("", 5.0);
    FrameTrace::note("quick frame");
    pass_ms(4.99);
    FrameTrace::frame_done();
    FrameTrace::note("slow frame");
    pass_ms(5.01);
    FrameTrace::frame_done();
    pass_ms(5.0);  // only a frame over the threshold is slow
    FrameTrace::frame_done();

    const auto lines = FrameTrace::lines();
    ASSERT_EQ(lines.size(), 1u);
    const json line = json::parse(lines[0]);
    EXPECT_EQ(line["frame"], 2);
    EXPECT_EQ(line["notes"], json({"slow frame"}));
}

TEST_F(FrameTraceTest, APhaseOpenAcrossFramesCountsInEach) {
    start("", 0.0);
    {
        // Stays open over the first frame_done(): 1 ms falls in the first frame and 2 ms in the
        // second, which must show 2 and not 3.
        TracePhase driver("driver");
        pass_ms(1);
        FrameTrace::frame_done();
        pass_ms(2);
    }
    FrameTrace::frame_done();
    const auto lines = FrameTrace::lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(json::parse(lines[0])["phases"].contains("driver")) << "open when the first frame ended";
    const json second = json::parse(lines[1]);
    ASSERT_TRUE(second["phases"].contains("driver")) << lines[1];
    EXPECT_EQ(second["phases"]["driver"][0].get<double>(), 2.0) << "only its time in this frame";
}

TEST_F(FrameTraceTest, TheFileGetsEveryKeptFrameAndASummaryWhenItStops) {
    const auto path = std::filesystem::temp_directory_path() / "frame_trace_test.jsonl";
    // A run that failed an ASSERT leaves its file behind, as it never reaches the remove at the
    // end.
    std::filesystem::remove(path);
    start(path.string(), 0.0);
    pass_ms(1);
    FrameTrace::frame_done();
    pass_ms(1);
    FrameTrace::frame_done();
    // The summary is written on stopping, so the file is read only after this.
    FrameTrace::stop();
    std::ifstream in(path);
    std::string line;
    std::vector<json> read;
    while (std::getline(in, line)) read.push_back(json::parse(line));
    // Two frame lines, then the summary, which has totals under "frames" and "slow" in place of a
    // frame number.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1]["frame"], 2);
    EXPECT_EQ(read[2]["frames"], 2);
    EXPECT_EQ(read[2]["slow"], 2);
    std::filesystem::remove(path);
}

// The bench reads two things off the last line that slow frames alone cannot give: the time of a
// phase over every frame (settings saves on the main thread) and the longest frame of each scene
// opening, however short.
TEST_F(FrameTraceTest, TheLastLineSumsEveryFramesPhasesAndGivesEachOpeningsLongestFrame) {
    const auto path = std::filesystem::temp_directory_path() / "frame_trace_openings_test.jsonl";
    std::filesystem::remove(path);
    start(path.string(), 100.0);  // no frame is slow enough for a line of its own
    // Makes a frame of exactly ms: saving_ms inside "frame>settings save" and the rest outside any
    // phase. frame(20, 3) spends 3 ms saving and 17 outside.
    auto frame = [](double ms, double saving_ms) {
        {
            TracePhase f("frame");
            // Without a save the phase is not opened at all; an empty one would still raise the
            // count of 2 checked below.
            if (saving_ms > 0) {
                TracePhase save("settings save");
                pass_ms(saving_ms);
            }
        }
        pass_ms(ms - saving_ms);
        FrameTrace::frame_done();
    };
    frame(16, 0);
    FrameTrace::mark_opening("Ground");
    frame(20, 3);  // the load's own frame counts
    frame(40, 0);
    // An opening covers the load's frame and kOpeningFrames more: the 40 ms one, these, and the 30
    // ms one. The 90 ms frame then falls just outside; counted in, it would replace 40 as the
    // longest.
    for (std::uint64_t i = 0; i < FrameTrace::kOpeningFrames - 2; ++i) frame(16, 0);
    frame(30, 0);  // the opening's last frame
    frame(90, 1);  // past it
    FrameTrace::mark_opening("Delivery");
    frame(17, 0);
    FrameTrace::stop();

    std::ifstream in(path);
    std::string line, last;
    int count = 0;
    while (std::getline(in, line)) {
        last = line;
        ++count;
    }
    ASSERT_EQ(count, 1) << "only the summary";
    const json summary = json::parse(last);
    const json& save = summary["run_phases"]["frame>settings save"];
    // 3 ms in the Ground opening and 1 ms after it: the sum takes in every frame, whether or not
    // it belongs to an opening or got a line.
    EXPECT_EQ(save[0].get<double>(), 4.0);
    EXPECT_EQ(save[2], 2);
    ASSERT_EQ(summary["openings"].size(), 2u);
    EXPECT_EQ(summary["openings"][0]["scene"], "Ground");
    // One frame ran before the mark, so the opening starts at frame 2 and its 40 ms frame is
    // number 3.
    EXPECT_EQ(summary["openings"][0]["frame"], 2);
    EXPECT_EQ(summary["openings"][0]["longest_ms"].get<double>(), 40.0);
    EXPECT_EQ(summary["openings"][0]["longest_frame"], 3);
    EXPECT_EQ(summary["openings"][1]["longest_ms"].get<double>(), 17.0);
    std::filesystem::remove(path);
}

}  // namespace
