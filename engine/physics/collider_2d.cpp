/*
 * Keeps 2D colliders on the physics step's flat list while they are enabled, and gives that step
 * each box collider's world box.
 */
#include "engine/physics/collider_2d.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

namespace eng {

void Collider2D::reflect_class() { registry().add<Collider2D>("Collider2D").field("isTrigger", &Collider2D::is_trigger); }

void Collider2D::on_enable() { physics().enlist(*this); }
void Collider2D::on_disable() { physics().delist(*this); }
// Also ends the pairs still held, so the other collider hears its exit while this one can still be
// referenced.
void Collider2D::on_destroy() { physics().destroyed(*this); }

void BoxCollider2D::reflect_class() {
    registry()
        .add<BoxCollider2D>("BoxCollider2D")
        .inherits<Collider2D>()
        .field("offset", &BoxCollider2D::offset)
        .field("size", &BoxCollider2D::size);
}

void BoxCollider2D::awake() {
    if (size.x != 0 && size.y != 0) return;
    const Vec2 s = sprite_size_or_unit(game_object());
    // Each axis fills on its own: size {2, 0} keeps x at 2 and takes only y.
    if (size.x == 0) size.x = s.x;
    if (size.y == 0) size.y = s.y;
}

OrientedBox BoxCollider2D::world_box() const { return box_.get(transform(), {offset.x, offset.y, 0}, {size.x, size.y, 0}); }

}  // namespace eng
