/*
 * Builds a private assets folder for a rendering test, fills it with simple SVG sprites and reads
 * colours back from an offscreen picture. config() chooses the folder that write_sprite() later
 * fills, so the base set-up runs before the first sprite is written. Drawing and pixel reads share
 * one canvas, made on first use.
 */
#include "render_fixture.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace render_test {

eng::EngineConfig RenderTest::config() {
    eng::EngineConfig c = EngineTest::config();
    assets_ = temp_dir() + "/assets";
    fs::create_directories(assets_ + "/sprites");
    fs::create_directories(assets_ + "/fonts");
    // This form of copy_file throws if the target exists, so the temporary folder must not already
    // hold the font.
    fs::copy_file(std::string(PLAYGROUND_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf", assets_ + "/fonts/Quicksand-Bold.ttf");
    c.assets_dir = assets_;
    return c;
}

void RenderTest::SetUp() {
    EngineTest::SetUp();
    write_sprite("t/white", flat_svg("#ffffff"));
    write_sprite("t/halves", halves_svg());
}

void RenderTest::TearDown() {
    // The canvas goes first, while the engine it has drawn is still up.
    canvas_.reset();
    EngineTest::TearDown();
}

eng::OffscreenCanvas& RenderTest::canvas() {
    // Made on demand, so canvas_ stays null in a test that draws nothing, and a test can check for
    // that.
    if (!canvas_) canvas_ = std::make_unique<eng::OffscreenCanvas>(1200, 800);
    return *canvas_;
}

void RenderTest::write_sprite(const std::string& name, const std::string& svg) {
    const fs::path p = fs::path(assets_) / "sprites" / (name + ".svg");
    // A name may contain folders: "t/white" needs sprites/t to exist before the stream opens.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << svg;
}

// The camera's entry ends with a comma, so `objects` must hold at least one item and no trailing
// comma.
void RenderTest::load_objects(const std::string& objects) {
    load_json(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "background": "#000000"}]}, )" +
              objects + "]}");
}

eng::Color RenderTest::at(float wx, float wy) {
    // World y points up and picture y down, hence the minus. World (0.2, 0.45) is pixel (616,
    // 364).
    return canvas().pixel(static_cast<int>(std::floor(600 + wx * 80)), static_cast<int>(std::floor(400 - wy * 80)));
}

void RenderTest::keep_picture(const std::string& name) {
    const fs::path dir = fs::path(PLAYGROUND_ASSETS_DIR).parent_path() / "shots";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(canvas().save_png((dir / (name + ".png")).string(), &error)) << error;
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
    // Alpha is not compared. The default tolerance of 0.06 allows about 15 of 255 levels per
    // channel.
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
    // The unnamed parameters are the argument texts that EXPECT_PRED_FORMAT3 passes first. The
    // message uses `where`, which already holds the coordinates as written in the test.
    if (near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at world " << where << ": got " << describe(got) << ", want "
                                         << describe(want);
}

}  // namespace render_test
