#pragma once
#include "engine/base/math.hpp"
#include "engine/render/particles.hpp"

namespace eng {

struct Geometry;

// Where and how one particle shows in output pixels.
struct ShapePose {
    Vec2 center;          // output pixels
    float radius = 1;     // half the particle's size, in output pixels
    float rotation = 0;   // degrees, counter-clockwise on screen as in the world
    float flutter = 0;    // a confetti strip's flip phase, radians
    Color color;
};

// Appends one particle's triangles. Round shapes and stars get a lighter centre, confetti a
// strip that flips (narrows and darkens) as it tumbles: cheap ways to make a burst sparkle.
// `shaded` off gives one flat colour (for outlines).
void append_particle_shape(ParticleShape shape, const ShapePose& pose, Geometry& out, bool shaded = true);
// A textured quad over the whole picture (uv 0..1), for sprite particles.
void append_particle_quad(const ShapePose& pose, Geometry& out);

}  // namespace eng
