#include "engine/render/particles_shapes.hpp"

#include <cmath>

#include "engine/render/mesh.hpp"

namespace eng {
namespace {

Color lighter(Color c, float amount) {
    return {lerp(c.r, 1.0f, amount), lerp(c.g, 1.0f, amount), lerp(c.b, 1.0f, amount), c.a};
}

// The particle's own frame (world orientation, y up) in output pixels (y down); the turn is
// worked out once per particle, not per corner.
struct Frame {
    Vec2 center;
    float c, s;
    explicit Frame(const ShapePose& p)
        : center(p.center), c(std::cos(deg_to_rad(p.rotation))), s(std::sin(deg_to_rad(p.rotation))) {}
    [[nodiscard]] Vec2 place(Vec2 l) const { return {center.x + l.x * c - l.y * s, center.y - (l.x * s + l.y * c)}; }
};

// Unit rims, made once.
template <int N>
struct Rim {
    Vec2 points[N];
    Rim(float start, float inner) {
        for (int k = 0; k < N; ++k) {
            const float a = start + 2.0f * kPi * static_cast<float>(k) / N;
            const float len = k % 2 == 1 ? inner : 1.0f;
            points[k] = {len * std::cos(a), len * std::sin(a)};
        }
    }
};

void fan(const ShapePose& p, const Vec2* unit_rim, int count, Color center_color, Geometry& out) {
    const Frame f(p);
    const int base = static_cast<int>(out.vertices.size());
    out.vertices.push_back({p.center, {0.5f, 0.5f}, center_color});
    for (int k = 0; k < count; ++k) out.vertices.push_back({f.place(unit_rim[k] * p.radius), {0.5f, 0.5f}, p.color});
    for (int k = 0; k < count; ++k) {
        out.indices.push_back(base);
        out.indices.push_back(base + 1 + k);
        out.indices.push_back(base + 1 + (k + 1) % count);
    }
}

void quad(const ShapePose& p, float hw, float hh, Color color, Geometry& out) {
    const int base = static_cast<int>(out.vertices.size());
    const Vec2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Frame f(p);
    for (int k = 0; k < 4; ++k) out.vertices.push_back({f.place(corners[k]), uvs[k], color});
    for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + i);
}

constexpr int kCircleSegments = 14;
constexpr int kStarPoints = 5;

}  // namespace

void append_particle_shape(ParticleShape shape, const ShapePose& p, Geometry& out, bool shaded) {
    const float r = p.radius;
    const float glow = shaded ? 1.0f : 0.0f;
    switch (shape) {
        case ParticleShape::Circle: {
            static const Rim<kCircleSegments> circle(0.0f, 1.0f);
            fan(p, circle.points, kCircleSegments, lighter(p.color, 0.45f * glow), out);
            break;
        }
        case ParticleShape::Star: {
            // A point straight up; chubby inner corners, as a child draws a star.
            static const Rim<2 * kStarPoints> star(kPi / 2, 0.5f);
            fan(p, star.points, 2 * kStarPoints, lighter(p.color, 0.4f * glow), out);
            break;
        }
        case ParticleShape::Square: quad(p, r * 0.8f, r * 0.8f, p.color, out); break;
        case ParticleShape::Confetti: {
            // A paper strip tumbling in the air: its width follows the flip, and it is darker edge-on.
            const float flip = std::fabs(std::cos(p.flutter));
            const float shade = shaded ? 0.6f + 0.4f * flip : 1.0f;
            const Color c{p.color.r * shade, p.color.g * shade, p.color.b * shade, p.color.a};
            const float grow = shaded ? 0.0f : r * 0.1f;  // an outline keeps a rim even edge-on
            quad(p, r * (0.15f + 0.35f * flip) + grow, r, c, out);
            break;
        }
    }
}

void append_particle_quad(const ShapePose& p, Geometry& out) { quad(p, p.radius, p.radius, p.color, out); }

}  // namespace eng
