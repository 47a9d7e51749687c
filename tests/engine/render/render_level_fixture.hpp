#pragma once
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "render_pixels.hpp"
#include "support/core_fixture.hpp"

namespace eng {
class Sprite;
}

namespace render_test {

// The renderer alone over objects made in code: sprites written by the test into a fresh assets
// folder (with the game's font), drawn into a 1200x800 offscreen picture: 80 pixels per unit,
// world (0, 0) at pixel (600, 400) for the camera `start_scene` makes.
class RenderLevelTest : public testing_support::CoreTest {
protected:
    eng::EngineConfig config() override;
    void SetUp() override;
    void TearDown() override;

    // <assets>/sprites/<name>.svg
    void write_sprite(const std::string& name, const std::string& svg);
    // "Cam", a black-background main camera at the origin, 10 units before it.
    void make_camera();
    // A fresh scene with only that camera.
    void start_scene();
    // An object (shown) at `position` under `parent`, with a sprite of `picture` tinted `color`.
    eng::Sprite& sprite(const std::string& name, const std::string& picture, eng::Vec3 position = {},
                        eng::Color color = kWhite, eng::GameObject* parent = nullptr);
    void render() { canvas().render(engine()); }
    eng::OffscreenCanvas& canvas();
    // The pixel under a world point of the camera.
    [[nodiscard]] eng::Color at(float wx, float wy);
    // Writes the picture under <build>/shots/ for people to look at.
    void keep_picture(const std::string& name);

    std::string assets_;
    std::unique_ptr<eng::OffscreenCanvas> canvas_;
};

}  // namespace render_test
