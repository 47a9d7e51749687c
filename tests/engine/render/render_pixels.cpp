/*
 * Puts test sprites on disk, reads pixels back from a rendered canvas and compares colours with a
 * tolerance. A test first makes its assets folder, writes SVGs into it, renders, then asks for the
 * colour under a world point. The check behind EXPECT_COLOUR_AT passes that colour through near
 * and, on a mismatch, words the failure with describe.
 */
#include "render_pixels.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/offscreen_canvas.hpp"

namespace fs = std::filesystem;

namespace render_test {

std::string make_test_assets(const std::string& temp_dir) {
    const std::string assets = temp_dir + "/assets";
    fs::create_directories(assets + "/sprites");
    fs::create_directories(assets + "/fonts");
    // copy_file throws when the target exists, so each call needs a temp_dir whose assets folder
    // has no font yet.
    fs::copy_file(std::string(PLAYGROUND_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf", assets + "/fonts/Quicksand-Bold.ttf");
    return assets;
}

void write_test_sprite(const std::string& assets, const std::string& name, const std::string& svg) {
    const fs::path p = fs::path(assets) / "sprites" / (name + ".svg");
    // A name may hold a folder: "t/white" goes to sprites/t/white.svg, and an ofstream would not
    // create sprites/t itself.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << svg;
}

eng::Color pixel_at(eng::OffscreenCanvas& canvas, float wx, float wy) {
    // World y grows upwards and pixel rows downwards, hence the minus: (2, 1) reads pixel (760,
    // 320). A plain cast would pull -0.5 into column 0, while floor gives -1.
    return canvas.pixel(static_cast<int>(std::floor(600 + wx * 80)), static_cast<int>(std::floor(400 - wy * 80)));
}

void keep_picture(eng::OffscreenCanvas& canvas, const std::string& name) {
    const fs::path dir = fs::path(PLAYGROUND_ASSETS_DIR).parent_path() / "shots";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(canvas.save_png((dir / (name + ".png")).string(), &error)) << error;
}

std::string flat_svg(const std::string& fill, int w, int h, const std::string& extra_root) {
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\" " << extra_root
      << "><rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\"" << fill << "\"/></svg>";
    return s.str();
}

std::string halves_svg() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
      <rect x="0" y="0" width="50" height="100" fill="#ff0000"/>
      <rect x="50" y="0" width="50" height="100" fill="#0000ff"/></svg>)";
}

bool near(eng::Color a, eng::Color b, float t) {
    // Alpha is left out, and a difference of exactly t still counts as near.
    return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}

std::string describe(eng::Color c) {
    std::ostringstream s;
    s.precision(2);
    s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return s.str();
}

::testing::AssertionResult colour_at_format(const char*, const char*, const char*, eng::Color got, eng::Color want,
                                            const char* where) {
    if (near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at world " << where << ": got " << describe(got) << ", want "
                                         << describe(want);
}

}  // namespace render_test
