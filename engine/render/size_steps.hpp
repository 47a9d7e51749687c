#pragma once
#include "engine/base/math.hpp"

namespace eng {

// The sizes sprites are made at: base pixels per unit x 2^(k/8), so the standard camera gets
// sprites at exactly their drawn size and a camera zoom re-rasterises only every eighth of an
// octave. A step is eight times the pixels per unit, rounded (0 for a PNG's one size).
class SizeSteps {
public:
    // The pixels per unit of the default camera in this output (viewport height / 10).
    void set_base_pixels_per_unit(float ppu) {
        if (ppu > 0) base_ppu_ = ppu;
    }
    // The output's size in pixels, so a picture can be told to be bigger than all of it.
    void set_screen_size(float width, float height) { screen_ = {width, height}; }
    [[nodiscard]] bool screen_known() const { return screen_.x > 0 && screen_.y > 0; }

    [[nodiscard]] float raster_pixels_per_unit(float wanted) const;
    [[nodiscard]] int step(float pixels_per_unit, bool svg) const;
    // The raster's width for a sprite of these units at a step (no side over 4096 pixels).
    [[nodiscard]] int raster_width(Vec2 size_units, int step) const;
    [[nodiscard]] long raster_pixels(Vec2 size_units, int step) const;
    [[nodiscard]] bool bigger_than_screen(Vec2 size_units, int step, float screens = 1.0f) const;

private:
    float base_ppu_ = 80;
    Vec2 screen_;
};

}  // namespace eng
