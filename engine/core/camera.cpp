/*
 * Finds the camera in use and converts between screen pixels and world units. Both conversions
 * pass through a fraction of the picture, from -0.5 to 0.5 around the camera's position, and flip
 * y; the overloads without a viewport use the engine's current one.
 */
#include "engine/core/camera.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace eng {

void Camera::reflect_class() {
    registry()
        .add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographic_size)
        .field("aspect", &Camera::aspect)
        .field("background", &Camera::background);
}

Camera* Camera::main() {
    // Asked for by every tap target and every drawn frame: searched again only after the world
    // has changed shape, never per call.
    struct Cached {
        std::uint64_t version = 0;
        Camera* camera = nullptr;
    };
    static thread_local Cached cache;
    World& w = world();
    // Version 0 marks a cache not yet filled. The stored pointer is good only while the version
    // stands still, so whatever changes which camera is shown has to raise it, as
    // Component::set_enabled() does. A search that found no camera is cached too.
    if (cache.version != 0 && cache.version == w.structure_version()) return cache.camera;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    w.for_each([&](GameObject& o) {
        if (tagged || !o.active_in_hierarchy() || o.marked_for_destruction()) return;
        if (auto* c = o.try_get<Camera>(); c && c->enabled()) {
            if (o.compare_tag("MainCamera")) tagged = c;
            if (!first) first = c;
        }
    });
    cache = {w.structure_version(), tagged ? tagged : first};
    return cache.camera;
}

Vec3 Camera::screen_to_world(Vec2 s, const Viewport& vp) const {
    const Vec3 cam = transform().position();
    const float u = (s.x - vp.x) / vp.width - 0.5f;   // -0.5 .. 0.5 across the picture
    const float v = 0.5f - (s.y - vp.y) / vp.height;  // y up
    // With a 1200x800 viewport at the origin, size 5, aspect 1.5 and the camera at (0, 0), pixel
    // (1200, 0) gives u = v = 0.5 and so the world point (7.5, 5).
    return {cam.x + u * 2.0f * half_width(), cam.y + v * 2.0f * orthographic_size, 0.0f};
}

Vec2 Camera::world_to_screen(Vec3 w, const Viewport& vp) const {
    const Vec3 cam = transform().position();
    const float u = (w.x - cam.x) / (2.0f * half_width());
    const float v = (w.y - cam.y) / (2.0f * orthographic_size);
    return {vp.x + (u + 0.5f) * vp.width, vp.y + (0.5f - v) * vp.height};
}

bool Camera::on_picture(Vec2 s) const { return engine().screen().viewport.contains(s); }

Vec3 Camera::screen_to_world(Vec2 s) const { return screen_to_world(s, engine().screen().viewport); }
Vec2 Camera::world_to_screen(Vec3 w) const { return world_to_screen(w, engine().screen().viewport); }

}  // namespace eng
