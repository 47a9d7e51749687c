/*
 * Runs a whole engine on a temporary assets folder holding two stock sprites, and reads colours
 * back from one canvas made on first use.
 */
#include "render_fixture.hpp"

namespace render_test {

eng::EngineConfig RenderTest::config() {
    eng::EngineConfig c = EngineTest::config();
    assets_ = make_test_assets(temp_dir());
    c.assets_dir = assets_;
    return c;
}

void RenderTest::SetUp() {
    EngineTest::SetUp();
    // Written after the base set-up because their folder, `assets_`, is filled in by config().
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
    write_test_sprite(assets_, name, svg);
}

void RenderTest::load_objects(const std::string& objects) {
    // The camera item ends in a comma, so `objects` needs at least one item.
    load_json(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "background": "#000000"}]}, )" +
              objects + "]}");
}

eng::Color RenderTest::at(float wx, float wy) { return pixel_at(canvas(), wx, wy); }

void RenderTest::keep_picture(const std::string& name) { render_test::keep_picture(canvas(), name); }

}  // namespace render_test
