/*
 * Gives a renderable its default depth, the z of its transform's position, and registers the
 * reflected base class just once.
 */
#include "engine/render/renderable.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace eng {

float Renderable::depth() const { return transform().position().z; }

void Renderable::reflect_class() {
    if (registry().find(typeid(Renderable))) return;
    registry().add<Renderable>("Renderable").field("sortingOrder", &Renderable::sorting_order);
}

}  // namespace eng
