// Trigger contact detection with 200 colliders, as the lawn level has them: six lanes of small
// grass tufts (triggers) and six mowers driving along them, one step per iteration.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

// Counts heap allocations, so the benchmark can show that a steady step allocates nothing.
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Counter : public eng::Component {
public:
    static inline long calls = 0;
    void on_trigger_enter(eng::Collider&) override { ++calls; }
    void on_trigger_stay(eng::Collider&) override { ++calls; }
    void on_trigger_exit(eng::Collider&) override { ++calls; }
};

eng::GameObject& box(eng::World& w, const std::string& name, eng::Vec3 at, eng::Vec3 size, bool trigger) {
    eng::GameObject& o = w.create(name);
    o.transform().set_position(at);
    auto& c = o.add<eng::BoxCollider>();
    c.size = size;
    c.is_trigger = trigger;
    o.add<Counter>();
    return o;
}

constexpr int kLanes = 6;
constexpr int kTuftsPerLane = 32;  // 192 tufts + 6 mowers + 2 tools = 200 colliders

void BM_LawnContacts(benchmark::State& state) {
    eng::Engine engine({}, eng::desktop::install());
    eng::World& w = engine.world();
    std::vector<eng::GameObject*> mowers;
    for (int lane = 0; lane < kLanes; ++lane) {
        const float y = -2.5f + 1.0f * static_cast<float>(lane);
        for (int i = 0; i < kTuftsPerLane; ++i)
            box(w, "Tuft", {-7.0f + 0.44f * static_cast<float>(i), y, 0}, {0.3f, 0.3f, 0.2f}, true);
        mowers.push_back(&box(w, "Mower", {-7, y, 0}, {0.8f, 0.6f, 0.2f}, false));
    }
    box(w, "Tool", {0, 3.5f, 0}, {1, 1, 0.2f}, false);
    box(w, "Tool", {3, 3.5f, 0}, {1, 1, 0.2f}, true);
    const std::size_t colliders = engine.physics().collider_count();

    float t = 0;
    engine.physics().step();  // the first step grows the lists
    Counter::calls = 0;
    const long allocations_before = g_allocations;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (std::size_t m = 0; m < mowers.size(); ++m) {
            // Each mower sweeps its lane back and forth at its own speed.
            const float x = 7.0f * std::sin(t * (0.5f + 0.1f * static_cast<float>(m)));
            eng::Vec3 p = mowers[m]->transform().position();
            mowers[m]->transform().set_position({x, p.y, p.z});
        }
        engine.physics().step();
    }
    state.counters["colliders"] = static_cast<double>(colliders);
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(g_allocations - allocations_before) / static_cast<double>(state.iterations()));
    state.counters["callbacks/step"] = benchmark::Counter(static_cast<double>(Counter::calls) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LawnContacts);

// The same 200 colliders scattered over the screen and all drifting: more candidate pairs, and
// the broad phase re-sorts every step.
void BM_ScatteredMovingContacts(benchmark::State& state) {
    eng::Engine engine({}, eng::desktop::install());
    eng::World& w = engine.world();
    std::vector<eng::GameObject*> all;
    for (int i = 0; i < 200; ++i) {
        const float x = engine.random().range(-7.0f, 7.0f);
        const float y = engine.random().range(-4.5f, 4.5f);
        all.push_back(&box(w, "Box", {x, y, 0}, {0.4f, 0.4f, 0.2f}, i % 2 == 0));
    }
    float t = 0;
    Counter::calls = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const float phase = static_cast<float>(i);
            eng::Vec3 p = all[i]->transform().position();
            all[i]->transform().set_position({p.x + 0.02f * std::sin(t + phase), p.y + 0.02f * std::cos(t * 1.3f + phase), 0});
        }
        engine.physics().step();
    }
    state.counters["callbacks/step"] = benchmark::Counter(static_cast<double>(Counter::calls) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScatteredMovingContacts);

}  // namespace
