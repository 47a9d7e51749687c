/*
 * Drives the frame tracer through its static interface: a test calls start with a file path and a
 * threshold in milliseconds, opens scoped phases, adds notes, closes frames with frame_done and
 * parses the JSON lines that come out. The recorder is shared by the whole process, so the fixture
 * stops it after a test to keep the next one apart. In a parsed line a phase is an array with its
 * milliseconds at index 0 and its run count at index 2, and nested phases are keyed by their path,
 * joined with ">".
 */
#include "engine/base/frame_trace.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace {

using eng::FrameTrace;
using eng::TracePhase;
using nlohmann::json;

class FrameTraceTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, so a trace left on cannot reach the test that expects
    // on() to be false.
    void TearDown() override { FrameTrace::stop(); }
};

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST_F(FrameTraceTest, OffItRecordsNothing) {
    {
        TracePhase p("update");
        FrameTrace::note("scene Ground");
    }
    FrameTrace::frame_done();
    EXPECT_FALSE(FrameTrace::on());
    EXPECT_TRUE(FrameTrace::lines().empty());
}

TEST_F(FrameTraceTest, ASlowFrameIsOneLineOfItsNestedPhasesAndWhatHappened) {
    // With a threshold of 0 ms even a frame that takes next to no time is kept, so the line count
    // does not depend on the machine's speed.
    FrameTrace::start("", 0.0);
    {
        TracePhase p("frame");
        { TracePhase scene("scene load"); }
        { TracePhase scene("scene load"); }
    }
    {
        TracePhase p("render");
        // Declared after p and so destroyed before it, which keeps this phase's time inside that
        // of "render"; the sleep below counts in both.
        TracePhase present("present");
        FrameTrace::note("upload 1200x800");
        sleep_ms(2);
    }
    // Joined before frame_done, so the worker's note surely falls in this frame and after the main
    // thread's note, the order the array below expects.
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
    EXPECT_EQ(phases["frame>scene load"][2], 2) << "a phase run twice is counted twice";
    // A sleep lasts at least as long as asked but may run over, so the time has a lower bound and
    // no upper one.
    EXPECT_GE(phases["render>present"][0].get<double>(), 2.0);
    EXPECT_LE(phases["render>present"][0].get<double>(), phases["render"][0].get<double>());
    // The top-level phases and the time outside them make up the frame.
    const double parts = phases["frame"][0].get<double>() + phases["render"][0].get<double>() +
                         line["outside_ms"].get<double>();
    EXPECT_NEAR(parts, line["ms"].get<double>(), 0.05);
    EXPECT_EQ(line["notes"], json({"upload 1200x800", "from a worker"}));
    for (const char* key : {"cpu_ms", "process_cpu_ms", "preempted", "waits", "runnable"})
        EXPECT_TRUE(line.contains(key)) << key;
}

TEST_F(FrameTraceTest, OnlyFramesOverTheThresholdAreKeptAndNotesStayWithTheirFrame) {
    // Frame 1 stays far below 5 ms and is dropped, frame 2 sleeps 7 ms and is kept, frame 3 is
    // dropped again. The kept line says frame 2, so dropped frames still advance the number.
    FrameTrace::start("", 5.0);
    FrameTrace::note("quick frame");
    FrameTrace::frame_done();
    FrameTrace::note("slow frame");
    sleep_ms(7);
    FrameTrace::frame_done();
    FrameTrace::frame_done();

    const auto lines = FrameTrace::lines();
    ASSERT_EQ(lines.size(), 1u);
    const json line = json::parse(lines[0]);
    EXPECT_EQ(line["frame"], 2);
    EXPECT_EQ(line["notes"], json({"slow frame"}));
}

TEST_F(FrameTraceTest, APhaseOpenAcrossFramesCountsInEach) {
    FrameTrace::start("", 0.0);
    {
        TracePhase driver("driver");
        // Ends frame 1 while the phase is open; its destructor runs in frame 2, after the 2 ms
        // sleep, so that time belongs to the second line.
        FrameTrace::frame_done();
        sleep_ms(2);
    }
    FrameTrace::frame_done();
    const auto lines = FrameTrace::lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(json::parse(lines[0])["phases"].contains("driver")) << "open when the first frame ended";
    const json second = json::parse(lines[1]);
    ASSERT_TRUE(second["phases"].contains("driver")) << lines[1];
    EXPECT_GE(second["phases"]["driver"][0].get<double>(), 2.0);
}

TEST_F(FrameTraceTest, TheFileGetsEveryKeptFrameAndASummaryWhenItStops) {
    const auto path = std::filesystem::temp_directory_path() / "frame_trace_test.jsonl";
    // Lines left by a run that was cut short would upset the count of three below.
    std::filesystem::remove(path);
    FrameTrace::start(path.string(), 0.0);
    FrameTrace::frame_done();
    FrameTrace::frame_done();
    // The summary is written here, so the file is read only afterwards. TearDown stops the trace
    // once more, so a second stop has to be harmless.
    FrameTrace::stop();
    std::ifstream in(path);
    std::string line;
    std::vector<json> read;
    while (std::getline(in, line)) read.push_back(json::parse(line));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1]["frame"], 2);
    EXPECT_EQ(read[2]["frames"], 2);
    EXPECT_EQ(read[2]["slow"], 2);
    std::filesystem::remove(path);
}

}  // namespace
