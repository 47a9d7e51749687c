#pragma once
#include <cstdint>
#include <random>

namespace eng {

// The one seedable random source. Integer ranges exclude the upper bound: range(0, 4) is 0..3.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    int range(int lo, int hi_exclusive) {
        if (hi_exclusive <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi_exclusive - 1)(engine_);
    }
    float range(float lo, float hi) {
        if (hi <= lo) return lo;
        return std::uniform_real_distribution<float>(lo, hi)(engine_);
    }
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
};

}  // namespace eng
