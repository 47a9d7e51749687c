#pragma once
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/physics/shapes.hpp"

namespace eng {

// A 2D collider: meets only other 2D colliders (with the _2d trigger callbacks) and is not hit
// by camera rays. z plays no part.
class Collider2D : public Component {
public:
    bool is_trigger = false;

    static void reflect_class();

    [[nodiscard]] virtual OrientedBox world_box() const = 0;  // z interval unused

    void on_enable() final;
    void on_disable() final;
    void on_destroy() final;
};

// A flat box; a size left at 0 on an axis is taken from the sprite when it wakes (1 without one).
class BoxCollider2D final : public Collider2D {
public:
    Vec2 offset{};
    Vec2 size{};

    static void reflect_class();

    void awake() override;
    [[nodiscard]] OrientedBox world_box() const override;

private:
    KeptWorldBox box_;
};

}  // namespace eng
