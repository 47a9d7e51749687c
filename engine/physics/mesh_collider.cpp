/*
 * Gives physics a box around a mesh, taking the bounds from the collider's own mesh, then from the
 * drawn one, then from a unit square.
 */
#include "engine/physics/mesh_collider.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/visual.hpp"

namespace eng {

void MeshCollider::reflect_class() { registry().add<MeshCollider>("MeshCollider").inherits<Collider>(); }

OrientedBox MeshCollider::world_box() const {
    std::pair<Vec3, Vec3> b{{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    if (mesh_ && !mesh_->vertices.empty())
        b = mesh_->bounds();
    else if (auto drawn = mesh_local_bounds(game_object()))
        b = *drawn;
    const auto& [lo, hi] = b;
    Vec3 size = hi - lo;
    // Only the size grows, not the centre: a mesh flat at z = 2 gets a local box from 1.9 to 2.1.
    if (size.z <= 0) size.z = BoxCollider::kDefaultDepth;
    return world_box_of(transform(), (lo + hi) * 0.5f, size);
}

}  // namespace eng
