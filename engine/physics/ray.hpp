#pragma once
#include <optional>

#include "engine/base/ids.hpp"
#include "engine/base/math.hpp"

namespace eng {

class Camera;
class Collider;
class GameObject;

// A ray of the orthographic camera: it starts at the camera's z and runs along +z.
struct Ray {
    Vec3 origin{};
};

// One collider met by a ray. `collider` is good until the end of the frame; keep the ids longer.
struct RayHit {
    Collider* collider = nullptr;
    ComponentId collider_id{};
    ObjectId object{};
    float distance = 0;  // along the ray, from its origin; 0 for a box the origin lies in
    Vec3 point{};        // where the ray enters the box (the origin when it starts inside)

    [[nodiscard]] GameObject& game_object() const;
};

// The ray through a screen point, in output pixels, of the given camera; none for a point off
// the camera's picture (a letterbox bar), which must reach nothing.
[[nodiscard]] std::optional<Ray> screen_ray(const Camera& camera, Vec2 screen);

}  // namespace eng
