/*
 * Builds picking rays from screen points and leads a hit back to its object.
 */
#include "engine/physics/ray.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"

namespace eng {

GameObject& RayHit::game_object() const { return collider->game_object(); }

std::optional<Ray> screen_ray(const Camera& camera, Vec2 screen) {
    if (!camera.on_picture(screen)) return std::nullopt;
    const Vec3 on_plane = camera.screen_to_world(screen);
    // Starting at the camera's z makes boxes wholly behind it miss.
    return Ray{{on_plane.x, on_plane.y, camera.transform().position().z}};
}

}  // namespace eng
