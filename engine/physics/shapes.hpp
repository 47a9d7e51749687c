#pragma once
#include <cstdint>

#include "engine/base/math.hpp"

namespace eng {

class Transform;

// Axis-aligned bounds in x and y, for the broad phase.
struct Aabb {
    Vec2 min{}, max{};
    [[nodiscard]] constexpr bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

// A collider box in world space. The camera looks along z and only turns objects about z, but a
// parent's uneven scale can still skew a turned child, so x and y are a parallelogram (centre and
// two half axes) and z is a plain interval.
struct OrientedBox {
    Vec2 center{};
    Vec2 half_u{};  // the box's own +x half edge
    Vec2 half_v{};  // the box's own +y half edge
    float z_min = 0, z_max = 0;

    [[nodiscard]] Aabb bounds() const;
    // Inclusive: a point on an edge is inside; a box of no area contains nothing.
    [[nodiscard]] bool contains(Vec2 point) const;
    [[nodiscard]] bool overlaps_xy(const OrientedBox& o) const;  // touching counts
    [[nodiscard]] bool overlaps_z(const OrientedBox& o) const { return z_min <= o.z_max && o.z_min <= z_max; }
};

// A local box (centre and full size, in the object's units) carried into world space.
[[nodiscard]] OrientedBox world_box_of(const Transform& transform, Vec3 center, Vec3 size);

// world_box_of kept until the transform's world values, the centre or the size change: most
// colliders stand still, and the contact step asks for every box every frame.
class KeptWorldBox {
public:
    KeptWorldBox() = default;
    // A copy belongs to another transform, whose versions mean nothing to this one's box.
    KeptWorldBox(const KeptWorldBox&) {}
    KeptWorldBox& operator=(const KeptWorldBox&) {
        version_ = 0;
        return *this;
    }
    const OrientedBox& get(const Transform& transform, Vec3 center, Vec3 size) const;

private:
    mutable std::uint64_t version_ = 0;  // a transform's versions start at 1
    mutable Vec3 center_{}, size_{};
    mutable OrientedBox box_{};
};

}  // namespace eng
