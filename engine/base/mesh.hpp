#pragma once
#include <utility>
#include <vector>

#include "engine/base/math.hpp"

namespace eng {

// A small 2D mesh in the object's local units: uv (0, 0) is the bottom-left of the texture,
// (1, 1) its top-right. Normals are kept for code that flips faces; drawing ignores them.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    std::vector<Vec3> normals;
    std::vector<int> triangles;  // three indices per triangle

    // A w x h quad centred on the origin, uv 0..1, facing the camera.
    [[nodiscard]] static Mesh quad(Vec2 size);
    [[nodiscard]] bool valid() const;  // indices in range, uvs for every vertex, whole triangles
    // Local bounds of the vertices (min, max); zero for an empty mesh.
    [[nodiscard]] std::pair<Vec3, Vec3> bounds() const;
};

}  // namespace eng
