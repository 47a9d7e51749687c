/*
 * Flips the mesh that the renderer holds, then hands that same mesh to the collider.
 */
#include "game/effects/reverse_normals.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

// Works in place, so a second call on the same mesh would undo the first.
void ReverseNormals::reverse(eng::Mesh& mesh) {
    for (eng::Vec3& n : mesh.normals) n = n * -1.0f;
    // Indices {0, 1, 2} become {1, 0, 2}; an incomplete triangle at the end is left alone.
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) std::swap(mesh.triangles[i], mesh.triangles[i + 1]);
}

void ReverseNormals::start() {
    auto* renderer = try_get<eng::MeshRenderer>();
    if (renderer) reverse(renderer->mesh());
    auto& collider = get<eng::MeshCollider>();
    if (renderer)
        collider.set_mesh(renderer->mesh());
    else
        collider.clear_mesh();
}

void ReverseNormals::reflect_class() { eng::registry().add<ReverseNormals>("ReverseNormals"); }

}  // namespace game
