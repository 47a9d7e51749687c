/*
 * Measures how long the game's sound descriptions take to become samples, for the whole set in one
 * pass and for three clips on their own. Each iteration builds a new ClipLibrary on the same
 * folder and asks it for clips by name, so the cost of a first request is paid again each time.
 * The length counter and the log check come after the loop and stay out of the timing.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/clip_library.hpp"
#include "engine/base/log.hpp"

namespace {

const char* const kGameSounds[] = {
    "bg_music", "fly_in", "touch",  "click", "button_down", "button_up", "reward_burst", "task_done_1",
    "task_done_2", "task_done_3", "task_done_4", "mower", "spray", "spray_cleaner", "rub", "trash",
    "spark", "hammer", "sand", "air", "cut", "truck", "wall"};

const std::string kDir = std::string(PLAYGROUND_ASSETS_DIR) + "/sounds";

// What the game pays at load: every description read, parsed and synthesised from nothing.
void BM_SynthesiseEveryGameSound(benchmark::State& state) {
    double seconds_of_sound = 0;
    for (auto _ : state) {
        eng::ClipLibrary library(kDir);
        // Reset on each pass, so the counter shows one pass's seconds and not a sum that grows
        // with the iteration count.
        seconds_of_sound = 0;
        for (const char* name : kGameSounds) seconds_of_sound += library.get(name)->length();
        benchmark::DoNotOptimize(seconds_of_sound);
    }
    state.counters["sound_s"] = seconds_of_sound;
    if (!eng::log().lines().empty()) state.SkipWithError(eng::log().lines().front().c_str());
}
BENCHMARK(BM_SynthesiseEveryGameSound)->Unit(benchmark::kMillisecond);

void BM_SynthesiseOne(benchmark::State& state, const char* name) {
    for (auto _ : state) {
        eng::ClipLibrary library(kDir);
        benchmark::DoNotOptimize(library.get(name)->samples.data());
    }
}
BENCHMARK_CAPTURE(BM_SynthesiseOne, bg_music, "bg_music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseOne, reward_burst, "reward_burst")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseOne, spark, "spark")->Unit(benchmark::kMillisecond);

}  // namespace
