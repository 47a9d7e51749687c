#include "render_level_fixture.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"

namespace fs = std::filesystem;

namespace render_test {

eng::EngineConfig RenderLevelTest::config() {
    eng::EngineConfig c = CoreTest::config();
    assets_ = temp_dir() + "/assets";
    fs::create_directories(assets_ + "/sprites");
    fs::create_directories(assets_ + "/fonts");
    fs::copy_file(std::string(PLAYGROUND_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf", assets_ + "/fonts/Quicksand-Bold.ttf");
    c.assets_dir = assets_;
    return c;
}

void RenderLevelTest::SetUp() {
    CoreTest::SetUp();
    write_sprite("t/white", flat_svg("#ffffff"));
    write_sprite("t/halves", halves_svg());
}

void RenderLevelTest::TearDown() {
    canvas_.reset();
    CoreTest::TearDown();
}

eng::OffscreenCanvas& RenderLevelTest::canvas() {
    if (!canvas_) canvas_ = std::make_unique<eng::OffscreenCanvas>(1200, 800);
    return *canvas_;
}

void RenderLevelTest::write_sprite(const std::string& name, const std::string& svg) {
    const fs::path p = fs::path(assets_) / "sprites" / (name + ".svg");
    fs::create_directories(p.parent_path());
    std::ofstream(p) << svg;
}

void RenderLevelTest::start_scene() {
    engine().unload_scene();
    make_camera();
}

void RenderLevelTest::make_camera() {
    eng::GameObject& cam = make("Cam");
    cam.set_tag("MainCamera");
    cam.transform().set_local_position({0, 0, -10});
    cam.add<eng::Camera>().background = kBlack;
}

eng::Sprite& RenderLevelTest::sprite(const std::string& name, const std::string& picture, eng::Vec3 position,
                                     eng::Color color, eng::GameObject* parent) {
    eng::GameObject& o = make(name, parent);
    o.transform().set_local_position(position);
    eng::Sprite& s = o.add<eng::Sprite>();
    s.set_sprite(picture);
    s.color = color;
    return s;
}

eng::Color RenderLevelTest::at(float wx, float wy) {
    return canvas().pixel(static_cast<int>(std::floor(600 + wx * 80)), static_cast<int>(std::floor(400 - wy * 80)));
}

void RenderLevelTest::keep_picture(const std::string& name) {
    const fs::path dir = fs::path(PLAYGROUND_ASSETS_DIR).parent_path() / "shots";
    fs::create_directories(dir);
    std::string error;
    EXPECT_TRUE(canvas().save_png((dir / (name + ".png")).string(), &error)) << error;
}

}  // namespace render_test
