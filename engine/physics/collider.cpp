/*
 * Keeps physics' set of colliders in step with the component callbacks, and gives box colliders
 * their size from the object's sprite. The world box is asked for on demand, with the transform,
 * center and size of that moment passed in.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/visual.hpp"
#include "engine/physics/physics.hpp"

namespace eng {

void Collider::reflect_class() { registry().add<Collider>("Collider").field("isTrigger", &Collider::is_trigger); }

// Physics keeps exactly the colliders that take part: enable and disable also cover showing and
// hiding the object, and destruction disables before it destroys.
void Collider::on_enable() { physics().enlist(*this); }
void Collider::on_disable() { physics().delist(*this); }
void Collider::on_destroy() { physics().destroyed(*this); }

void BoxCollider::reflect_class() {
    registry()
        .add<BoxCollider>("BoxCollider")
        .inherits<Collider>()
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size);
}

void BoxCollider::awake() {
    // Exactly 0 means unset, so sizes given beforehand survive: (3, 0, 0) on a 2 x 1.5 sprite
    // becomes (3, 1.5, 0.2).
    if (size.x == 0 || size.y == 0) {
        const Vec2 s = sprite_size_or_unit(game_object());
        if (size.x == 0) size.x = s.x;
        if (size.y == 0) size.y = s.y;
    }
    if (size.z == 0) size.z = kDefaultDepth;
}

void BoxCollider::fit_to_sprite() {
    const Vec2 s = sprite_size_or_unit(game_object());
    size.x = s.x;
    size.y = s.y;
}

OrientedBox BoxCollider::world_box() const { return box_.get(transform(), center, size); }

BoxCollider& add_box_collider(GameObject& obj, float depth) {
    BoxCollider& c = obj.add<BoxCollider>();
    // Replaces x and y whether or not awake has filled them; z is left to the next line.
    c.fit_to_sprite();
    c.size.z = depth;
    return c;
}

Vec2 sprite_size_or_unit(const GameObject& obj) {
    const Vec2 s = sprite_local_size(obj);
    // Each axis falls back alone: 2 x 0 gives 2 x 1.
    return {s.x > 0 ? s.x : 1.0f, s.y > 0 ? s.y : 1.0f};
}

}  // namespace eng
