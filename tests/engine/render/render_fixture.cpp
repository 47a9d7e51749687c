#include "render_fixture.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace render_test {

eng::EngineConfig RenderTest::config() {
    eng::EngineConfig c = EngineTest::config();
    assets_ = temp_dir() + "/assets";
    fs::create_directories(assets_ + "/sprites");
    fs::create_directories(assets_ + "/fonts");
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
    canvas_.reset();
    EngineTest::TearDown();
}

eng::OffscreenCanvas& RenderTest::canvas() {
    if (!canvas_) canvas_ = std::make_unique<eng::OffscreenCanvas>(1200, 800);
    return *canvas_;
}

void RenderTest::write_sprite(const std::string& name, const std::string& svg) {
    const fs::path p = fs::path(assets_) / "sprites" / (name + ".svg");
    fs::create_directories(p.parent_path());
    std::ofstream(p) << svg;
}

void RenderTest::load_objects(const std::string& objects) {
    load_json(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "background": "#000000"}]}, )" +
              objects + "]}");
}

eng::Color RenderTest::at(float wx, float wy) {
    return canvas().pixel(static_cast<int>(std::floor(600 + wx * 80)), static_cast<int>(std::floor(400 - wy * 80)));
}

void RenderTest::keep_picture(const std::string& name) {
    const fs::path dir = fs::path(PLAYGROUND_ASSETS_DIR).parent_path() / "shots";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(canvas().save_png((dir / (name + ".png")).string(), &error)) << error;
}

}  // namespace render_test
