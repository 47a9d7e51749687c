#pragma once
#include <optional>
#include <utility>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace eng {

class GameObject;

// A component that shows something of a size. Colliders left at size 0 take theirs from it, so
// physics sizes itself from pictures without knowing how they are drawn; renderables are these.
class Visual : public Component {
public:
    // The drawn size in the object's local units; (0, 0) when it has none.
    [[nodiscard]] virtual Vec2 local_size() const { return {0, 0}; }
    // Local bounds (min, max) of a drawn mesh; none for what is not a mesh.
    [[nodiscard]] virtual std::optional<std::pair<Vec3, Vec3>> mesh_bounds() const { return std::nullopt; }
};

// The object's drawn size in local units, from its first visual that has one (a sprite, or
// whatever else draws a picture); (0, 0) when none has.
[[nodiscard]] Vec2 sprite_local_size(const GameObject& obj);
// The bounds of the object's first drawn mesh; none without one.
[[nodiscard]] std::optional<std::pair<Vec3, Vec3>> mesh_local_bounds(const GameObject& obj);

}  // namespace eng
