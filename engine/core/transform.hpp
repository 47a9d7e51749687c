#pragma once
#include <cstdint>

#include "engine/base/math.hpp"

namespace eng {

class GameObject;

// Position, Euler rotation (degrees) and scale relative to the parent. The scene is 2D seen
// through an orthographic camera, so a rotation about x or y shows as a squash of that axis
// (a y turn of 180 mirrors a sprite); rotation about z turns it.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 local_position() const { return local_position_; }
    Vec3 local_euler() const { return local_euler_; }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_position(Vec3 p);
    void set_local_euler(Vec3 e);
    void set_local_scale(Vec3 s);
    // The object moved to another parent: every world value below it is stale.
    void parent_changed() { moved(); }

    Vec3 position() const;
    void set_position(Vec3 world);
    Vec3 euler() const;  // world rotation: the sum of the chain's angles
    void set_euler(Vec3 world);
    Vec3 lossy_scale() const;  // world scale: the product of the chain's scales

    // Local point of this object to world, and back.
    Vec3 transform_point(Vec3 local) const;
    // The same through the kept world matrix: no walk up the chain, equal to within rounding
    // (for the contact step, which carries every collider's corners each frame).
    Vec3 world_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    // Moves on whenever the world values are made afresh: what a value made from them (a
    // collider's world box) is kept against.
    std::uint64_t world_version() const;

    // The object's own x and y axes in world space (unit length).
    Vec3 right() const;
    Vec3 up() const;

    void translate(Vec3 world_delta) { set_position(position() + world_delta); }

private:
    // The sines and cosines of the own turn, and the world values of the chain, are kept until
    // something changes: colliders, taps and drawing ask for them many times a frame.
    struct LocalTerms {
        Vec2 scale;          // as an orthographic camera sees it after the x and y turns
        float cos_z, sin_z;  // of the own z turn
    };
    struct WorldValues {
        Vec3 position, euler, scale;
        // x' = xx x + xy y + tx, y' = yx x + yy y + ty, z' = zz z + tz
        float xx = 1, xy = 0, yx = 0, yy = 1, tx = 0, ty = 0, zz = 1, tz = 0;
    };
    const Transform* parent() const;
    const LocalTerms& local_terms() const;
    const WorldValues& world_values() const;
    void moved();  // marks this object's and its descendants' world values stale
    Vec3 apply_local(Vec3 p) const;    // own TRS on a point of the child space
    Vec3 unapply_local(Vec3 p) const;  // inverse of apply_local

    GameObject& owner_;
    Vec3 local_position_{};
    Vec3 local_euler_{};
    Vec3 local_scale_{1, 1, 1};
    // A stale object's descendants are all stale too: world values are only ever made after the
    // parent's own.
    mutable LocalTerms local_terms_{};
    mutable WorldValues world_{};
    mutable bool local_stale_ = true;
    mutable bool world_stale_ = true;
    mutable std::uint64_t world_version_ = 0;
};

}  // namespace eng
