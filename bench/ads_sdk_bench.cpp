// What the simulated ads SDK costs the frame loop: the lockstep clock step the services make every
// frame (nothing due, and one callback due), and the main-thread queue the ad manager drains.
#include <benchmark/benchmark.h>

#include "engine/base/main_thread_queue.hpp"
#include "engine/platform/desktop/simulated_ads_sdk.hpp"

namespace {

using namespace eng::ads;

void BM_LockstepFrameWithNothingDue(benchmark::State& state) {
    SimulatedAdsSdk sdk;
    double now = 0;
    for (auto _ : state) sdk.advance_to(now += 1.0 / 60);
}
BENCHMARK(BM_LockstepFrameWithNothingDue);

void BM_LoadAnsweredThroughTheWorker(benchmark::State& state) {
    SimOptions o;
    o.latency.load_min = o.latency.load_max = 0.01;
    SimulatedAdsSdk sdk(o);
    auto ad = sdk.create_interstitial("bench");
    int heard = 0;
    ad->set_listener({.loaded = [&] { ++heard; }});
    double now = 0;
    for (auto _ : state) {
        ad->load({});
        sdk.advance_to(now += 1.0);  // returns once the worker has called back
    }
    if (heard != static_cast<int>(state.iterations())) state.SkipWithError("a load went unanswered");
}
BENCHMARK(BM_LoadAnsweredThroughTheWorker);

void BM_HandOverAndDrain(benchmark::State& state) {
    eng::MainThreadQueue queue;
    int ran = 0;
    for (auto _ : state) {
        queue.post([&] { ++ran; });
        benchmark::DoNotOptimize(queue.drain());
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_HandOverAndDrain);

}  // namespace
