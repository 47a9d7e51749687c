#pragma once
#include <optional>

#include "engine/base/mesh.hpp"
#include "engine/physics/collider.hpp"

namespace eng {

// A 3D collider over a mesh's bounds: enough for camera rays and trigger contacts on flat
// backgrounds. Uses its own collision mesh when one is given, else the object's MeshRenderer
// mesh. A flat mesh gets BoxCollider's default depth.
class MeshCollider final : public Collider {
public:
    static void reflect_class();

    void set_mesh(const Mesh& mesh) { mesh_ = mesh; }
    void clear_mesh() { mesh_.reset(); }
    [[nodiscard]] const Mesh* collision_mesh() const { return mesh_ ? &*mesh_ : nullptr; }

    [[nodiscard]] OrientedBox world_box() const override;

private:
    std::optional<Mesh> mesh_;
};

}  // namespace eng
