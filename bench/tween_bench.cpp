// The cost of a frame's tween phase with many tweens running, and of a whole headless frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_system.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// n pulsing objects (local scale, ping-pong, as the highlight effects run), at the roots.
void add_pulses(eng::Engine& engine, int n) {
    for (int i = 0; i < n; ++i) {
        eng::GameObject& o = engine.world().create("Pulse" + std::to_string(i));
        eng::tween::scale_to(o, {.to = {1.1f, 1.1f}, .time = 0.7f, .ease = "easeInOutSine", .loop = eng::Loop::PingPong});
    }
}

// n children of 10 moved parents, tweened in world space (the parent chain is walked each frame).
void add_world_moves(eng::Engine& engine, int n) {
    eng::GameObject* parents[10];
    for (int p = 0; p < 10; ++p) {
        parents[p] = &engine.world().create("Parent" + std::to_string(p));
        parents[p]->transform().set_local_position({static_cast<float>(p), 1, 0});
        parents[p]->transform().set_local_euler({0, 0, 15.0f * static_cast<float>(p)});
    }
    for (int i = 0; i < n; ++i) {
        eng::GameObject& o = engine.world().create("Child" + std::to_string(i), parents[i % 10]);
        eng::tween::move_to(o, {.to = {.x = 3.44f, .y = -2.23f}, .time = 0.5f, .ease = "spring",
                                .loop = eng::Loop::PingPong});
    }
}

void run_tween_phase(benchmark::State& state, void (*setup)(eng::Engine&, int)) {
    eng::Engine engine({}, eng::desktop::install());
    const int n = static_cast<int>(state.range(0));
    setup(engine, n);
    eng::Time time = engine.time();
    for (auto _ : state) {
        time.advance(kFrame, false);
        engine.tweens().advance(time);
    }
    if (engine.tweens().count() != static_cast<std::size_t>(n)) state.SkipWithError("tweens ended");
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_TweenPhase_LocalScalePingPong(benchmark::State& state) { run_tween_phase(state, add_pulses); }
void BM_TweenPhase_WorldMoveOfChildren(benchmark::State& state) { run_tween_phase(state, add_world_moves); }

// A whole headless frame (update walk, routines, tweens, contacts) with the pulses running.
void BM_Frame_LocalScalePingPong(benchmark::State& state) {
    eng::Engine engine({}, eng::desktop::install());
    add_pulses(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) engine.frame(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_TweenPhase_LocalScalePingPong)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenPhase_WorldMoveOfChildren)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_LocalScalePingPong)->Arg(1000)->Unit(benchmark::kMicrosecond);
