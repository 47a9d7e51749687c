/*
 * Works out where an object stands in the world from its local position, angles and scale and
 * those of its parents. Setters store the local value and mark the object and its descendants
 * stale; nothing is computed until a getter asks. The getter then brings the parent up to date
 * first and combines its kept values with the local ones. World setters turn their value into the
 * parent's space and go through the local setters.
 */
#include "engine/core/transform.hpp"

#include "engine/core/game_object.hpp"

namespace eng {

const Transform* Transform::parent() const {
    const GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// Leaves the local terms alone, as they depend on scale and angles but not on position.
void Transform::set_local_position(Vec3 p) {
    local_position_ = p;
    moved();
}

void Transform::set_local_euler(Vec3 e) {
    local_euler_ = e;
    local_stale_ = true;
    moved();
}

void Transform::set_local_scale(Vec3 s) {
    local_scale_ = s;
    local_stale_ = true;
    moved();
}

void Transform::moved() {
    if (world_stale_) return;  // and so is everything below
    // Several moves between two reads walk the subtree only once, because later calls stop at the
    // flag.
    world_stale_ = true;
    for (GameObject* child : owner_.children()) child->transform().moved();
}

const Transform::LocalTerms& Transform::local_terms() const {
    if (local_stale_) {
        // An orthographic camera still sees cos(turn) of an axis turned about x or y.
        const float r = deg_to_rad(local_euler_.z);
        // With a scale of 2, a y turn of 180 gives -2, a mirrored x axis; a y turn of 60 gives 1,
        // half the width.
        local_terms_ = {{local_scale_.x * std::cos(deg_to_rad(local_euler_.y)),
                         local_scale_.y * std::cos(deg_to_rad(local_euler_.x))},
                        std::cos(r),
                        std::sin(r)};
        local_stale_ = false;
    }
    return local_terms_;
}

const Transform::WorldValues& Transform::world_values() const {
    if (world_stale_) {
        const LocalTerms& t = local_terms();
        // Own matrix: the scale seen by the camera, then the z turn.
        const float xx = t.cos_z * t.scale.x, xy = -t.sin_z * t.scale.y, yx = t.sin_z * t.scale.x, yy = t.cos_z * t.scale.y;
        const Vec3 lp = local_position_;
        if (const Transform* p = parent()) {
            // This call also clears the parent's stale flag before this object's own, which the
            // early return in moved() depends on.
            const WorldValues& pw = p->world_values();
            world_ = {p->transform_point(lp), pw.euler + local_euler_, pw.scale.scaled(local_scale_)};
            // The parent's matrix times the own one, in that order. Under an unscaled parent
            // turned by 90 degrees the parent terms are 0, -1, 1, 0, so a child at local (2, 0)
            // lands 2 above the parent's origin.
            world_.xx = pw.xx * xx + pw.xy * yx;
            world_.xy = pw.xx * xy + pw.xy * yy;
            world_.yx = pw.yx * xx + pw.yy * yx;
            world_.yy = pw.yx * xy + pw.yy * yy;
            world_.tx = pw.xx * lp.x + pw.xy * lp.y + pw.tx;
            world_.ty = pw.yx * lp.x + pw.yy * lp.y + pw.ty;
            world_.zz = pw.zz * local_scale_.z;
            world_.tz = pw.zz * lp.z + pw.tz;
        } else {
            world_ = {lp, local_euler_, local_scale_};
            world_.xx = xx, world_.xy = xy, world_.yx = yx, world_.yy = yy;
            world_.tx = lp.x, world_.ty = lp.y, world_.zz = local_scale_.z, world_.tz = lp.z;
        }
        world_stale_ = false;
        // Goes from 0 to 1 on the first computation, so 0 can mark a value that was never made.
        ++world_version_;
    }
    return world_;
}

std::uint64_t Transform::world_version() const {
    // Brings the values up to date first; otherwise a change not yet read would leave the old
    // number standing.
    world_values();
    return world_version_;
}

// Scale, then turn, then shift; unapply_local undoes them in the reverse order, so change both
// together.
Vec3 Transform::apply_local(Vec3 p) const {
    const LocalTerms& t = local_terms();
    const float x = p.x * t.scale.x, y = p.y * t.scale.y;
    return {x * t.cos_z - y * t.sin_z + local_position_.x, x * t.sin_z + y * t.cos_z + local_position_.y,
            p.z * local_scale_.z + local_position_.z};
}

Vec3 Transform::unapply_local(Vec3 p) const {
    const LocalTerms& t = local_terms();
    // The turn back by -z: cos stays, sin changes sign.
    const float dx = p.x - local_position_.x, dy = p.y - local_position_.y;
    const Vec2 r{dx * t.cos_z + dy * t.sin_z, -dx * t.sin_z + dy * t.cos_z};
    // An axis scaled to nothing can't be undone, so its coordinate becomes 0 rather than infinity.
    auto safe_div = [](float a, float b) { return std::abs(b) < 1e-6f ? 0.0f : a / b; };
    return {safe_div(r.x, t.scale.x), safe_div(r.y, t.scale.y), safe_div(p.z - local_position_.z, local_scale_.z)};
}

Vec3 Transform::position() const { return world_values().position; }

void Transform::set_position(Vec3 world) {
    const Transform* p = parent();
    // With an unturned parent at x 10 and scale 2, a world x of 14 is stored as local 2.
    set_local_position(p ? p->inverse_transform_point(world) : world);
}

Vec3 Transform::euler() const { return world_values().euler; }

void Transform::set_euler(Vec3 world) {
    const Transform* p = parent();
    // World angles are plain sums, so a subtraction is enough: 90 in the world under a parent at
    // 30 gives a local 60.
    set_local_euler(p ? world - p->euler() : world);
}

Vec3 Transform::lossy_scale() const { return world_values().scale; }

Vec3 Transform::transform_point(Vec3 local) const {
    const Vec3 in_parent = apply_local(local);
    const Transform* p = parent();
    return p ? p->transform_point(in_parent) : in_parent;
}

Vec3 Transform::world_point(Vec3 p) const {
    const WorldValues& w = world_values();
    return {w.xx * p.x + w.xy * p.y + w.tx, w.yx * p.x + w.yy * p.y + w.ty, w.zz * p.z + w.tz};
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
    const Transform* p = parent();
    // The recursion reaches the root first, so the outermost transform is undone before the inner
    // ones.
    return unapply_local(p ? p->inverse_transform_point(world) : world);
}

Vec3 Transform::right() const {
    // Uses only the summed z angle; scale and the x and y turns don't affect the result.
    const Vec2 r = rotate_z({1, 0}, euler().z);
    return {r.x, r.y, 0};
}

Vec3 Transform::up() const {
    const Vec2 u = rotate_z({0, 1}, euler().z);
    return {u.x, u.y, 0};
}

}  // namespace eng
