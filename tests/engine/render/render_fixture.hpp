#pragma once
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "support/engine_fixture.hpp"

namespace render_test {

// Sprites written by the test into a fresh assets folder (with the game's font), drawn into a
// 1200x800 offscreen picture: 80 pixels per unit, world (0, 0) at pixel (600, 400).
class RenderTest : public testing_support::EngineTest {
protected:
    eng::EngineConfig config() override;
    void SetUp() override;
    void TearDown() override;

    // <assets>/sprites/<name>.svg
    void write_sprite(const std::string& name, const std::string& svg);
    // A scene of a black-background main camera at the origin and `objects` (JSON array items).
    void load_objects(const std::string& objects);
    void render() { canvas().render(engine()); }
    eng::OffscreenCanvas& canvas();
    // The pixel under a world point of the default camera.
    [[nodiscard]] eng::Color at(float wx, float wy);
    // Writes the picture under <build>/shots/ for people to look at.
    void keep_picture(const std::string& name);

    std::string assets_;
    std::unique_ptr<eng::OffscreenCanvas> canvas_;
};

// An SVG of one flat rectangle filling w x h pixels.
std::string flat_svg(const std::string& fill, int w = 100, int h = 100, const std::string& extra_root = "");
// Left half red, right half blue.
std::string halves_svg();

[[nodiscard]] bool near(eng::Color a, eng::Color b, float tolerance = 0.06f);
std::string describe(eng::Color c);

inline constexpr eng::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1},
    kWhite{1, 1, 1, 1};

}  // namespace render_test

// EXPECT that the pixel at a world point has a colour.
#define EXPECT_COLOUR_AT(x, y, colour) \
    EXPECT_PRED_FORMAT3(::render_test::colour_at_format, this->at((x), (y)), (colour), "(" #x ", " #y ")")

namespace render_test {
::testing::AssertionResult colour_at_format(const char*, const char*, const char*, eng::Color got, eng::Color want,
                                            const char* where);
}
