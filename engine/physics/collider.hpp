#pragma once
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/physics/shapes.hpp"

namespace eng {

class GameObject;

// A 3D collider: hit by camera rays and meets other 3D colliders in trigger contacts. It takes
// part while it is enabled and its object is shown.
class Collider : public Component {
public:
    bool is_trigger = false;

    static void reflect_class();

    // The collider's box in world space, from the object's current transform.
    [[nodiscard]] virtual OrientedBox world_box() const = 0;

    void on_enable() final;
    void on_disable() final;
    void on_destroy() final;
};

// A box with depth. `center` and `size` are in the object's local units; it follows the object's
// world position, z rotation and scale. A size left at 0 on an axis is filled in when the
// collider wakes: from the object's sprite for x and y (1 when there is none), 0.2 for z.
class BoxCollider final : public Collider {
public:
    Vec3 center{};
    Vec3 size{};

    static constexpr float kDefaultDepth = 0.2f;
    static void reflect_class();

    void awake() override;
    [[nodiscard]] OrientedBox world_box() const override;
    // Sizes x and y from the sprite again (1 x 1 without one), keeping the depth.
    void fit_to_sprite();

private:
    KeptWorldBox box_;
};

// What a tap target needs: a box collider sized to the object with the given depth.
BoxCollider& add_box_collider(GameObject& obj, float depth = BoxCollider::kDefaultDepth);

// The object's sprite size in local units, 1 x 1 when it has none (or it reports nothing).
[[nodiscard]] Vec2 sprite_size_or_unit(const GameObject& obj);

}  // namespace eng
