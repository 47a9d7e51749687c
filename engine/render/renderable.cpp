#include "engine/render/renderable.hpp"

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"

namespace eng {

float Renderable::depth() const { return transform().position().z; }

void Renderable::reflect_class() {
    if (registry().find(typeid(Renderable))) return;
    registry().add<Renderable>("Renderable").field("sortingOrder", &Renderable::sorting_order);
}

Vec2 sprite_local_size(const GameObject& obj) {
    // The first renderable that has a size: a sprite, or whatever else draws a picture.
    for (const Renderable* r : obj.get_all<Renderable>()) {
        const Vec2 s = r->local_size();
        if (s.x != 0 || s.y != 0) return s;
    }
    return {0, 0};
}

}  // namespace eng
