#pragma once
#include "engine/base/math.hpp"

namespace game {

// An open rectangle of world x and y: a point on an edge is outside. Drop zones (the dustbin,
// the truck) and the numbered items' boxes around their marks are all open.
struct OpenRect {
    float left = 0, right = 0, bottom = 0, top = 0;

    // The box of half-width `half` around a point, both axes.
    [[nodiscard]] static constexpr OpenRect around(eng::Vec3 centre, float half) {
        return {centre.x - half, centre.x + half, centre.y - half, centre.y + half};
    }
    [[nodiscard]] constexpr bool contains(eng::Vec3 p) const {
        return p.x > left && p.x < right && p.y > bottom && p.y < top;
    }
};

}  // namespace game
