#pragma once
#include <utility>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/base/mesh.hpp"

namespace eng {

// One corner of the triangles handed to the GPU: a point, a texture coordinate in 0..1 as
// SDL wants it (v down), and a colour.
struct GeometryVertex {
    Vec2 pos;
    Vec2 uv;
    Color color;
};

struct Geometry {
    std::vector<GeometryVertex> vertices;
    std::vector<int> indices;
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

// Appends the triangles of `mesh` with its uvs scaled by `tiling` and moved by `offset`.
// SDL does not repeat textures, so every triangle is cut along the whole-number uv lines and
// each piece samples the texture inside 0..1: the picture repeats and scrolls without a seam.
// Positions stay in the mesh's space; `to_target` maps them (e.g. local -> screen pixels) and
// must be affine.
template <typename Map>
void append_wrapped(const Mesh& mesh, Vec2 tiling, Vec2 offset, Color color, Map&& to_target, Geometry& out);

// The same for one convex polygon (a quad draws as one piece per repeat of the picture).
void append_wrapped_polygon(const Vec2* positions, const Vec2* uvs, int count, Vec2 tiling, Vec2 offset, Color color,
                            Geometry& out);

// Non-template core of append_wrapped, on already-mapped positions.
void append_wrapped_mapped(const std::vector<Vec2>& positions, const Mesh& mesh, Vec2 tiling, Vec2 offset, Color color,
                           Geometry& out);

template <typename Map>
void append_wrapped(const Mesh& mesh, Vec2 tiling, Vec2 offset, Color color, Map&& to_target, Geometry& out) {
    std::vector<Vec2> mapped;
    mapped.reserve(mesh.vertices.size());
    for (const Vec3& v : mesh.vertices) mapped.push_back(to_target(v));
    append_wrapped_mapped(mapped, mesh, tiling, offset, color, out);
}

}  // namespace eng
