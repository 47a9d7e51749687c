#include "engine/physics/shapes.hpp"

#include <cmath>

#include "engine/core/transform.hpp"

namespace eng {
namespace {

constexpr float kSlack = 1e-5f;  // keeps edge points inside despite rounding in the transforms

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 perp(Vec2 a) { return {-a.y, a.x}; }

float radius_along(const OrientedBox& b, Vec2 axis) { return std::abs(dot(b.half_u, axis)) + std::abs(dot(b.half_v, axis)); }

bool separated_along(const OrientedBox& a, const OrientedBox& b, Vec2 axis) {
    const float d = std::abs(dot(b.center - a.center, axis));
    const float r = radius_along(a, axis) + radius_along(b, axis);
    return d > r + kSlack * (std::abs(axis.x) + std::abs(axis.y));
}

}  // namespace

Aabb OrientedBox::bounds() const {
    const Vec2 e{std::abs(half_u.x) + std::abs(half_v.x), std::abs(half_u.y) + std::abs(half_v.y)};
    return {center - e, center + e};
}

bool OrientedBox::contains(Vec2 point) const {
    const float det = cross(half_u, half_v);
    if (std::abs(det) < 1e-12f) return false;
    const Vec2 d = point - center;
    const float a = cross(d, half_v) / det;  // d = a * half_u + b * half_v
    const float b = cross(half_u, d) / det;
    return std::abs(a) <= 1 + kSlack && std::abs(b) <= 1 + kSlack;
}

bool OrientedBox::overlaps_xy(const OrientedBox& o) const {
    // Separating axes: x and y (cheap, and they settle boxes of no area), then the edge normals
    // of both parallelograms. A zero axis never separates.
    if (!bounds().overlaps(o.bounds())) return false;
    const Vec2 axes[] = {perp(half_u), perp(half_v), perp(o.half_u), perp(o.half_v)};
    for (Vec2 axis : axes)
        if (separated_along(*this, o, axis)) return false;
    return true;
}

OrientedBox world_box_of(const Transform& transform, Vec3 center, Vec3 size) {
    // The transform is affine, so two corners give both half edges (u = sum, v = difference) and
    // the depth; carrying points through it picks up turns, scales and mirroring of the whole
    // parent chain; the transform keeps its world matrix, so no walk up the chain at all: this
    // is the hot part of a contact step.
    const Vec3 h = size * 0.5f;
    const Vec3 c = transform.world_point(center);
    const Vec3 p = transform.world_point(center + Vec3{h.x, h.y, h.z}) - c;  // u + v
    const Vec3 q = transform.world_point(center + Vec3{h.x, -h.y, h.z}) - c;  // u - v
    const Vec2 u = (p.xy() + q.xy()) * 0.5f;
    const Vec2 v = (p.xy() - q.xy()) * 0.5f;
    const float hz = std::abs(p.z);
    return {c.xy(), u, v, c.z - hz, c.z + hz};
}

const OrientedBox& KeptWorldBox::get(const Transform& transform, Vec3 center, Vec3 size) const {
    const std::uint64_t version = transform.world_version();
    if (version != version_ || center != center_ || size != size_) {
        box_ = world_box_of(transform, center, size);
        version_ = version;
        center_ = center;
        size_ = size;
    }
    return box_;
}

}  // namespace eng
