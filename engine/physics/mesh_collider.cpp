#include "engine/render/mesh_collider.hpp"

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace eng {

void MeshCollider::reflect_class() { registry().add<MeshCollider>("MeshCollider").inherits<Collider>(); }

OrientedBox MeshCollider::world_box() const {
    std::pair<Vec3, Vec3> b{{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    if (mesh_ && !mesh_->vertices.empty())
        b = mesh_->bounds();
    else if (const auto* r = game_object().try_get<MeshRenderer>())
        b = r->local_bounds();
    const auto& [lo, hi] = b;
    Vec3 size = hi - lo;
    if (size.z <= 0) size.z = BoxCollider::kDefaultDepth;
    return world_box_of(transform(), (lo + hi) * 0.5f, size);
}

}  // namespace eng
