#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/base/math.hpp"
#include "engine/input/input_event.hpp"

namespace eng {

class Engine;

// What a monkey run saw. A finding is anything a child would notice as a crash or a hang: an
// exception that escaped a frame, a scene that fails to load, an error line other than a
// missing-object one, a frame that never ends.
struct MonkeyReport {
    long long events = 0;
    long long frames = 0;
    std::set<std::string> scenes;             // every scene it played in
    std::array<long long, 3> errors{};        // error lines by kind
    std::string finding;                      // empty when nothing crash-worthy happened
    long long finding_event = -1;

    std::string summary(std::uint32_t seed) const;
};

// Random play through the same input queue as real events: taps, drags, holds, two fingers, the
// back key, focus loss and, now and then, a scene load. Everything comes from the seed (the
// engine's own random source is seeded alike), so a run replays exactly.
class Monkey {
public:
    Monkey(Engine& engine, std::vector<std::string> scenes, std::uint32_t seed);

    // Plays `events` events, then reports; stops early at the first finding.
    MonkeyReport run(long long events);
    // Frames played so far; a watchdog on another thread reads it to tell a hang.
    long long progress() const { return progress_.load(std::memory_order_relaxed); }

private:
    void act();
    void tap();
    void drag();
    void hold();
    void two_fingers();
    void back_key();
    void focus_loss();
    void idle();
    void load_scene(const std::string& name);

    void pointer(InputEvent::Type type, Vec2 at, std::int64_t finger = -1);
    bool spend();  // counts one event; false once the run has had them all
    void frames_of(int n);
    bool frame();  // false once there is a finding
    void check_errors();
    void find(std::string what);

    Vec2 somewhere();  // mostly on something that takes touches, else anywhere on the picture
    Vec2 near(Vec2 p, float spread);
    int below(int n);                 // 0..n-1
    std::size_t pick(std::size_t n);  // an index into n things
    bool chance(int percent) { return below(100) < percent; }

    Engine& engine_;
    std::vector<std::string> scenes_;
    std::mt19937 random_;
    MonkeyReport report_;
    long long target_ = 0;
    long long next_scene_at_ = 0;
    long long events_per_scene_ = 0;
    std::size_t next_scene_ = 0;
    std::array<long long, 3> seen_errors_{};
    std::atomic<long long> progress_{0};
};

// The scenes a monkey walks: the build list's that exist, then every other scene file.
std::vector<std::string> monkey_scenes(Engine& engine);

}  // namespace eng
