/*
 * Cuts textured polygons into pieces that each lie inside one repeat of the texture, and appends
 * them as triangles. Uvs are first tiled and offset, then every whole-number cell they touch is
 * clipped out of the polygon, shifted back to 0..1 and fanned. Meshes go through the same path one
 * triangle at a time. Output is added to what the geometry already holds, so callers clear it.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

struct Corner {
    Vec2 pos;
    Vec2 uv;  // tiled and offset: whole numbers are the texture's repeat lines
};

using Polygon = std::vector<Corner>;

Corner mix(const Corner& a, const Corner& b, float t) {
    return {{lerp(a.pos.x, b.pos.x, t), lerp(a.pos.y, b.pos.y, t)}, {lerp(a.uv.x, b.uv.x, t), lerp(a.uv.y, b.uv.y, t)}};
}

// Keeps the part of `in` where sign * (uv[axis] - edge) >= 0 (Sutherland-Hodgman, one plane).
void clip(const Polygon& in, int axis, float edge, float sign, Polygon& out) {
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Corner& a = in[k];
        // The last corner pairs with the first, which closes the outline.
        const Corner& b = in[(k + 1) % n];
        const float da = sign * ((axis == 0 ? a.uv.x : a.uv.y) - edge);
        const float db = sign * ((axis == 0 ? b.uv.x : b.uv.y) - edge);
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            // The distances have opposite signs or one is zero, so t lies in 0..1. With edge 1 and
            // sign -1, u going from 0.5 to 1.5 gives da = 0.5, db = -0.5 and t = 0.5.
            Corner c = mix(a, b, da / (da - db));
            (axis == 0 ? c.uv.x : c.uv.y) = edge;  // exactly on the seam, so the pieces meet
            out.push_back(c);
        }
    }
}

// Shoelace formula; the absolute value makes the result the same for either winding.
float uv_area(const Polygon& p) {
    float a = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const Vec2 u = p[k].uv, w = p[(k + 1) % p.size()].uv;
        a += u.x * w.y - w.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

// A texture repeated more often than this across one triangle is noise, not a picture.
constexpr int kMaxRepeats = 64;

}  // namespace

void append_wrapped_polygon(const Vec2* positions, const Vec2* uvs, int count, Vec2 tiling, Vec2 offset, Color color,
                            Geometry& out) {
    if (count < 3) return;
    Polygon poly(static_cast<std::size_t>(count)), a, b;
    for (int k = 0; k < count; ++k)
        poly[static_cast<std::size_t>(k)] = {positions[k], {uvs[k].x * tiling.x + offset.x, uvs[k].y * tiling.y + offset.y}};
    const float whole_area = uv_area(poly);
    float lo[2], hi[2];
    for (int axis = 0; axis < 2; ++axis) {
        lo[axis] = hi[axis] = axis == 0 ? poly[0].uv.x : poly[0].uv.y;
        for (const Corner& c : poly) {
            lo[axis] = std::min(lo[axis], axis == 0 ? c.uv.x : c.uv.y);
            hi[axis] = std::max(hi[axis], axis == 0 ? c.uv.x : c.uv.y);
        }
    }
    const int i0 = static_cast<int>(std::floor(lo[0])), j0 = static_cast<int>(std::floor(lo[1]));
    // An upper bound right on a repeat line opens no further cell: u from 0 to 2 gives cells 0 and
    // 1. The lower clamp keeps one cell when all u are the same whole number.
    const int i1 = std::clamp(static_cast<int>(std::ceil(hi[0])) - 1, i0, i0 + kMaxRepeats - 1);
    const int j1 = std::clamp(static_cast<int>(std::ceil(hi[1])) - 1, j0, j0 + kMaxRepeats - 1);
    for (int i = i0; i <= i1; ++i) {
        for (int j = j0; j <= j1; ++j) {
            const auto fi = static_cast<float>(i), fj = static_cast<float>(j);
            // Four cuts leave the part inside this cell in b. The two buffers take turns because
            // clip() empties its output before it reads its input.
            clip(poly, 0, fi, 1, a);
            clip(a, 0, fi + 1, -1, b);
            clip(b, 1, fj, 1, a);
            clip(a, 1, fj + 1, -1, b);
            if (b.size() < 3) continue;
            // Slivers along a seam carry no picture; a polygon with no uv spread at all does.
            if (whole_area > 1e-6f && uv_area(b) < 1e-7f) continue;
            // Indices count from the start of the whole vertex list, which may already hold
            // earlier pieces.
            const int base = static_cast<int>(out.vertices.size());
            for (const Corner& c : b) {
                // The clamp absorbs rounding from the cuts, and 1 - v turns the upward v into
                // SDL's downward one.
                const float u = std::clamp(c.uv.x - fi, 0.0f, 1.0f);
                const float v = std::clamp(c.uv.y - fj, 0.0f, 1.0f);
                out.vertices.push_back({c.pos, {u, 1.0f - v}, color});
            }
            // A fan from the first corner is enough because cutting a convex polygon leaves it
            // convex: five corners give 0 1 2, 0 2 3 and 0 3 4.
            for (int k = 1; k + 1 < static_cast<int>(b.size()); ++k) {
                out.indices.push_back(base);
                out.indices.push_back(base + k);
                out.indices.push_back(base + k + 1);
            }
        }
    }
}

void append_wrapped_mapped(const std::vector<Vec2>& positions, const Mesh& mesh, Vec2 tiling, Vec2 offset, Color color,
                           Geometry& out) {
    if (!mesh.valid() || positions.size() != mesh.vertices.size()) return;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        Vec2 pos[3], uv[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const auto i = static_cast<std::size_t>(mesh.triangles[t + k]);
            pos[k] = positions[i];
            uv[k] = mesh.uvs[i];
        }
        append_wrapped_polygon(pos, uv, 3, tiling, offset, color, out);
    }
}

}  // namespace eng
