/*
 * Both look-ups walk an object's visuals in order and return the first useful answer, so the order
 * of the components decides.
 */
#include "engine/core/visual.hpp"

#include "engine/core/game_object.hpp"

namespace eng {

Vec2 sprite_local_size(const GameObject& obj) {
    for (const Visual* v : obj.get_all<Visual>()) {
        // One non-zero side is enough: (0, 5) is returned, only (0, 0) is passed over.
        const Vec2 s = v->local_size();
        if (s.x != 0 || s.y != 0) return s;
    }
    return {0, 0};
}

std::optional<std::pair<Vec3, Vec3>> mesh_local_bounds(const GameObject& obj) {
    for (const Visual* v : obj.get_all<Visual>())
        if (auto b = v->mesh_bounds()) return b;
    return std::nullopt;
}

}  // namespace eng
