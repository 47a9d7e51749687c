#pragma once
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "render_pixels.hpp"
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

}  // namespace render_test
