#pragma once
// Pictures for the render tests: flat test SVGs, colours compared with a tolerance, and the
// expectation that a world point of a test's picture has a colour.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/math.hpp"

namespace eng {
class OffscreenCanvas;
}

namespace render_test {

// A fresh assets folder under `temp_dir` with the game's font and an empty sprites folder; its path.
std::string make_test_assets(const std::string& temp_dir);
// <assets>/sprites/<name>.svg
void write_test_sprite(const std::string& assets, const std::string& name, const std::string& svg);
// The pixel under a world point of a 1200x800 picture at 80 pixels per unit, (0, 0) at its middle.
[[nodiscard]] eng::Color pixel_at(eng::OffscreenCanvas& canvas, float wx, float wy);
// Writes the picture under <build>/shots/ for people to look at.
void keep_picture(eng::OffscreenCanvas& canvas, const std::string& name);

// An SVG of one flat rectangle filling w x h pixels.
std::string flat_svg(const std::string& fill, int w = 100, int h = 100, const std::string& extra_root = "");
// Left half red, right half blue.
std::string halves_svg();

[[nodiscard]] bool near(eng::Color a, eng::Color b, float tolerance = 0.06f);
std::string describe(eng::Color c);

inline constexpr eng::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1},
    kWhite{1, 1, 1, 1};

::testing::AssertionResult colour_at_format(const char*, const char*, const char*, eng::Color got, eng::Color want,
                                            const char* where);

}  // namespace render_test

// EXPECT that the pixel at a world point has a colour (the fixture's `at`).
#define EXPECT_COLOUR_AT(x, y, colour) \
    EXPECT_PRED_FORMAT3(::render_test::colour_at_format, this->at((x), (y)), (colour), "(" #x ", " #y ")")
