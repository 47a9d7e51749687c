#pragma once
#include <cstdint>

namespace eng {

// The frame clock. Game time stops while the app is paused; real time is wall time since start
// (virtual in headless runs, where both advance by the fixed frame time).
struct Time {
    double delta = 0;       // game seconds of this frame, capped
    double time = 0;        // game seconds since start
    double real_delta = 0;  // real seconds of this frame
    double real_time = 0;   // real seconds since start
    std::uint64_t frame = 0;

    static constexpr double kMaxDelta = 0.1;  // a long stall must not teleport things

    void advance(double real_seconds, bool paused) {
        ++frame;
        real_delta = real_seconds;
        real_time += real_seconds;
        delta = paused ? 0.0 : (real_seconds > kMaxDelta ? kMaxDelta : real_seconds);
        time += delta;
    }
};

}  // namespace eng
