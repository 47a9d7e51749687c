#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderable.hpp"

namespace eng {

class Material;

// Draws a textured quad (or a small mesh) with a shared material, repeated by the material's
// tiling and scrolled by its "_MainTex" offset. Scene fields: material, size, color,
// sortingOrder, and optionally vertices / uvs (flat u, v pairs) / triangles for a mesh.
class MeshRenderer : public Renderable {
public:
    MaterialRef material;
    Vec2 size{1, 1};
    Color color{};
    std::vector<Vec3> vertices;
    std::vector<float> uvs;
    std::vector<int> triangles;

    static void reflect_class();

    void awake() override;

    // The material every renderer of that name shares; loaded on first use.
    [[nodiscard]] Material& shared_material();

    // The mesh drawn: the scene's vertices, else a quad of `size`. Editing it changes the drawing.
    [[nodiscard]] Mesh& mesh();
    void set_mesh(Mesh mesh) { mesh_ = std::move(mesh); }
    // Bounds (min, max) of what is drawn, in local units.
    [[nodiscard]] std::pair<Vec3, Vec3> local_bounds() const;
    [[nodiscard]] Vec2 local_size() const override;
    [[nodiscard]] std::optional<std::pair<Vec3, Vec3>> mesh_bounds() const override { return local_bounds(); }

    void draw(RenderContext& ctx) override;
    // The triangles of one draw in output pixels, uvs wrapped into 0..1 (also for tests).
    void build_geometry(const RenderContext& ctx, Geometry& out);

private:
    std::shared_ptr<Material> shared_;
    std::optional<Mesh> mesh_;
    Geometry scratch_;
};

}  // namespace eng
