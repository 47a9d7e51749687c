/*
 * Tests a screen point against one object by casting the camera's ray through it and searching the
 * hits for that object's id. A press also compares the object's hit with the nearest one, while
 * tracking skips that step. Both answer false when the camera yields no ray.
 */
#include "game/shell/button_hit_test.hpp"

#include <vector>

#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/ray.hpp"

namespace game {
namespace {

// The result points into hits, so hits must outlive it.
const eng::RayHit* own_hit(const std::vector<eng::RayHit>& hits, const eng::GameObject& obj) {
    for (const eng::RayHit& h : hits)
        if (h.object == obj.id()) return &h;
    return nullptr;
}

}  // namespace

// With the object hit at 5.0, a collider at 4.995 is within the margin and the press counts; one
// at 4.98 blocks it.
bool press_reaches(const eng::Camera& camera, eng::Vec2 screen, const eng::GameObject& obj) {
    const std::optional<eng::Ray> ray = eng::screen_ray(camera, screen);
    if (!ray) return false;
    const auto hits = eng::physics().raycast_all(*ray, kPressRayLength);
    const eng::RayHit* own = own_hit(hits, obj);
    if (!own) return false;
    // Hits come nearest first, so only the first can be in front.
    return !(hits.front().distance < own->distance - kFrontMargin);
}

bool ray_meets(const eng::Camera& camera, eng::Vec2 screen, const eng::GameObject& obj) {
    const std::optional<eng::Ray> ray = eng::screen_ray(camera, screen);
    return ray && own_hit(eng::physics().raycast_all(*ray), obj) != nullptr;
}

}  // namespace game
