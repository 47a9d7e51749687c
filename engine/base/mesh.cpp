/*
 * Builds a centred rectangle mesh and answers questions about a mesh's consistency and extent by
 * scanning its arrays.
 */
#include "engine/base/mesh.hpp"

#include <algorithm>

namespace eng {

Mesh Mesh::quad(Vec2 size) {
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    Mesh m;
    // Corners run bottom-left, bottom-right, top-right, top-left; the uvs below must keep the same
    // order, and the two triangles share the diagonal from 0 to 2.
    m.vertices = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.normals = std::vector<Vec3>(4, Vec3{0, 0, -1});
    m.triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

bool Mesh::valid() const {
    if (uvs.size() != vertices.size() || triangles.size() % 3 != 0) return false;
    // Normals are optional, but when present there must be one per vertex.
    if (!normals.empty() && normals.size() != vertices.size()) return false;
    const int n = static_cast<int>(vertices.size());
    return std::all_of(triangles.begin(), triangles.end(), [n](int i) { return i >= 0 && i < n; });
}

std::pair<Vec3, Vec3> Mesh::bounds() const {
    // front() on an empty vector is undefined, so this check has to come first.
    if (vertices.empty()) return {{}, {}};
    Vec3 lo = vertices.front(), hi = vertices.front();
    for (const Vec3& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    return {lo, hi};
}

}  // namespace eng
