#include "engine/core/transform.hpp"

#include "engine/core/game_object.hpp"

namespace eng {
namespace {
// How much of each axis an orthographic camera still sees after turning about x or y.
Vec2 projected_scale(Vec3 scale, Vec3 euler) {
    return {scale.x * std::cos(deg_to_rad(euler.y)), scale.y * std::cos(deg_to_rad(euler.x))};
}
}  // namespace

const Transform* Transform::parent() const {
    const GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::apply_local(Vec3 p) const {
    const Vec2 s = projected_scale(local_scale_, local_euler_);
    const Vec2 r = rotate_z({p.x * s.x, p.y * s.y}, local_euler_.z);
    return {r.x + local_position_.x, r.y + local_position_.y, p.z * local_scale_.z + local_position_.z};
}

Vec3 Transform::unapply_local(Vec3 p) const {
    const Vec2 s = projected_scale(local_scale_, local_euler_);
    const Vec2 r = rotate_z({p.x - local_position_.x, p.y - local_position_.y}, -local_euler_.z);
    auto safe_div = [](float a, float b) { return std::abs(b) < 1e-6f ? 0.0f : a / b; };
    return {safe_div(r.x, s.x), safe_div(r.y, s.y), safe_div(p.z - local_position_.z, local_scale_.z)};
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transform_point(local_position_) : local_position_;
}

void Transform::set_position(Vec3 world) {
    const Transform* p = parent();
    local_position_ = p ? p->inverse_transform_point(world) : world;
}

Vec3 Transform::euler() const {
    const Transform* p = parent();
    return p ? p->euler() + local_euler_ : local_euler_;
}

void Transform::set_euler(Vec3 world) {
    const Transform* p = parent();
    local_euler_ = p ? world - p->euler() : world;
}

Vec3 Transform::lossy_scale() const {
    const Transform* p = parent();
    return p ? p->lossy_scale().scaled(local_scale_) : local_scale_;
}

Vec3 Transform::transform_point(Vec3 local) const {
    const Vec3 in_parent = apply_local(local);
    const Transform* p = parent();
    return p ? p->transform_point(in_parent) : in_parent;
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    const Transform* p = parent();
    return unapply_local(p ? p->inverse_transform_point(world) : world);
}

Vec3 Transform::right() const {
    const Vec2 r = rotate_z({1, 0}, euler().z);
    return {r.x, r.y, 0};
}

Vec3 Transform::up() const {
    const Vec2 u = rotate_z({0, 1}, euler().z);
    return {u.x, u.y, 0};
}

}  // namespace eng
