/*
 * Builds scenes object by object instead of from JSON. config() fills in `assets_` before SetUp()
 * writes the two stock sprites there; a test then makes a camera and sprites, renders, and reads
 * pixels from the shared canvas.
 */
#include "render_level_fixture.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"

namespace render_test {

eng::EngineConfig RenderLevelTest::config() {
    eng::EngineConfig c = CoreTest::config();
    assets_ = make_test_assets(temp_dir());
    c.assets_dir = assets_;
    return c;
}

void RenderLevelTest::SetUp() {
    CoreTest::SetUp();
    write_sprite("t/white", flat_svg("#ffffff"));
    write_sprite("t/halves", halves_svg());
}

void RenderLevelTest::TearDown() {
    // A test that calls TearDown() and SetUp() between cases thus gets a new canvas, with its
    // texture counts starting again.
    canvas_.reset();
    CoreTest::TearDown();
}

eng::OffscreenCanvas& RenderLevelTest::canvas() {
    // Kept across scene changes, so pictures cached for one scene can still be there in the next.
    if (!canvas_) canvas_ = std::make_unique<eng::OffscreenCanvas>(1200, 800);
    return *canvas_;
}

void RenderLevelTest::write_sprite(const std::string& name, const std::string& svg) {
    write_test_sprite(assets_, name, svg);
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

// World (2.7, 0) is pixel (816, 400), as 600 + 2.7 * 80 = 816.
eng::Color RenderLevelTest::at(float wx, float wy) { return pixel_at(canvas(), wx, wy); }

void RenderLevelTest::keep_picture(const std::string& name) { render_test::keep_picture(canvas(), name); }

}  // namespace render_test
