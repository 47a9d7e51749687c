#pragma once
#include "engine/base/math.hpp"
#include "engine/base/screen.hpp"
#include "engine/core/component.hpp"

namespace eng {

// An orthographic camera looking down +z. `orthographic_size` is half the visible height in
// world units; the aspect is held at 1.5 by the game.
class Camera : public Component {
public:
    float orthographic_size = 5.0f;
    float aspect = 1.5f;
    Color background{0.53f, 0.81f, 0.92f, 1.0f};
    float near_clip = 0.3f;
    float far_clip = 1000.0f;

    static void reflect_class();
    [[nodiscard]] static Camera* main();  // the shown camera tagged "MainCamera", else the first shown camera

    float half_width() const { return orthographic_size * aspect; }
    // Screen pixels (origin top-left, y down, as SDL reports) to world x and y, and back.
    Vec3 screen_to_world(Vec2 screen, const Viewport& vp) const;
    Vec2 world_to_screen(Vec3 world, const Viewport& vp) const;
    // The same through the screen's current viewport.
    Vec3 screen_to_world(Vec2 screen) const;
    Vec2 world_to_screen(Vec3 world) const;
    float pixels_per_unit(const Viewport& vp) const { return vp.height / (2.0f * orthographic_size); }
    // Whether a screen point lies on the picture the camera draws, not in a letterbox bar or off
    // the window: anything beyond it is not on screen, so no press there may reach it.
    [[nodiscard]] bool on_picture(Vec2 screen) const;
};

}  // namespace eng
