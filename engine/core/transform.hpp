#pragma once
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
    void set_local_position(Vec3 p) { local_position_ = p; }
    void set_local_euler(Vec3 e) { local_euler_ = e; }
    void set_local_scale(Vec3 s) { local_scale_ = s; }

    Vec3 position() const;
    void set_position(Vec3 world);
    Vec3 euler() const;  // world rotation: the sum of the chain's angles
    void set_euler(Vec3 world);
    Vec3 lossy_scale() const;  // world scale: the product of the chain's scales

    // Local point of this object to world, and back.
    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;

    // The object's own x and y axes in world space (unit length).
    Vec3 right() const;
    Vec3 up() const;

    void translate(Vec3 world_delta) { set_position(position() + world_delta); }

private:
    const Transform* parent() const;
    Vec3 apply_local(Vec3 p) const;    // own TRS on a point of the child space
    Vec3 unapply_local(Vec3 p) const;  // inverse of apply_local

    GameObject& owner_;
    Vec3 local_position_{};
    Vec3 local_euler_{};
    Vec3 local_scale_{1, 1, 1};
};

}  // namespace eng
