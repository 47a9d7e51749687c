/*
 * Snaps a wanted scale to a ladder of sizes, names the rung by an integer step, and works raster
 * dimensions out from that step alone. Pixel counts and the screen test both build on
 * raster_width, so its side limit holds for them too.
 */
#include "engine/render/size_steps.hpp"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr int kStepsPerOctave = 8;
constexpr int kMaxSteps = 3 * kStepsPerOctave;  // 1/8x to 8x the standard size
constexpr int kMaxRasterSide = 4096;

}  // namespace

float SizeSteps::raster_pixels_per_unit(float wanted) const {
    if (!(wanted > 0)) return base_ppu_;
    // With base 80, a wanted 100 is 2.58 steps up, rounds to 3 and gives about 103.7, which step()
    // turns into 830.
    const float steps = std::round(std::log2(wanted / base_ppu_) * kStepsPerOctave);
    const float k = std::clamp(steps, static_cast<float>(-kMaxSteps), static_cast<float>(kMaxSteps));
    return base_ppu_ * std::exp2(k / kStepsPerOctave);
}

int SizeSteps::step(float pixels_per_unit, bool svg) const {
    // PNGs have one resolution; only SVGs are made per size.
    const float ppu = svg ? raster_pixels_per_unit(pixels_per_unit) : 0.0f;
    return static_cast<int>(std::lround(ppu * 8.0f));
}

int SizeSteps::raster_width(Vec2 units, int step) const {
    float ppu = static_cast<float>(step) / 8.0f;
    const float longest = std::max(units.x, units.y) * ppu;
    if (longest > kMaxRasterSide) ppu *= kMaxRasterSide / longest;
    // The 0.01 keeps float error from adding a column: 100.004 gives 100, not 101. Step 0 comes
    // out one pixel wide.
    return std::max(1, static_cast<int>(std::ceil(units.x * ppu - 0.01f)));
}

long SizeSteps::raster_pixels(Vec2 units, int step) const {
    if (!(units.x > 0) || !(units.y > 0)) return 0;
    const long w = raster_width(units, step);
    return w * static_cast<long>(std::ceil(static_cast<float>(w) * units.y / units.x));
}

bool SizeSteps::bigger_than_screen(Vec2 units, int step, float screens) const {
    if (!(units.x > 0) || !(units.y > 0) || !screen_known()) return false;
    const float w = static_cast<float>(raster_width(units, step));
    return w * (w * units.y / units.x) > screens * screen_.x * screen_.y;
}

}  // namespace eng
