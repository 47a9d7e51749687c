/*
 * Moves backgrounds in three ways: by sliding a material's texture, by translating an object along
 * its own axes, and by shifting an object through one tile and starting over. The first and last
 * work out their place from the total running time through wrap, so they carry no rounding error
 * from frame to frame. ScrollScript adds a step per frame and never wraps.
 */
#include "game/effects/scrolling_backgrounds.hpp"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderable.hpp"

namespace game {

namespace {

// Wraps in double (after a long session t x speed is large, and float would lose the fraction),
// then makes sure rounding to float does not land on `range` itself.
float wrap(double value, double range) {
    // Taking the floor keeps negative values in range too: with a range of 1, both 2.75 and -0.25
    // give 0.75.
    const double w = value - std::floor(value / range) * range;
    const float f = static_cast<float>(w);
    // For -1e-12 and a range of 1, w is just under 1 and rounds to 1.0f, so 0 is returned.
    return (f >= static_cast<float>(range) || f < 0) ? 0.0f : f;
}

// The effects a scrolling backdrop brings forward and sets going.
constexpr const char* kBackdropEffects[] = {"collision", "partical1"};
constexpr int kBackdropEffectOrder = 50;

// A stream prints 0.5 as 0.5, where std::to_string would give 0.500000.
std::string number_text(float x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

}  // namespace

// At 2.5 s and speed 0.5 the product is 1.25, so the offset is 0.25.
float bgScrollling::offset_at(double t, float speed) {
    return wrap(t * static_cast<double>(speed), 1.0);
}

void bgScrollling::start() {
    auto& renderer = get<eng::MeshRenderer>();
    material_ = eng::materials().get(renderer.shared_material().name());
    // The scroll is written to the material and not to this object, so the offset found here is
    // kept for on_disable to put back.
    savedOffset = material_->texture_offset(eng::kMainTex);
    for (const char* name : kBackdropEffects) {
        eng::GameObject& effect = eng::find(name);
        effect.get<eng::Renderable>().sorting_order = kBackdropEffectOrder;
        effect.get<eng::ParticleSystem>().play(true);
    }
}

void bgScrollling::update() {
    if (!material_) return;  // start did not get as far as the material
    const float x = offset_at(eng::time().time, speed);
    eng::debug_log("X1 :" + number_text(x));
    // Sets both parts: y stays 0 while scrolling, whatever savedOffset holds.
    material_->set_texture_offset(eng::kMainTex, {x, 0});
}

void bgScrollling::on_disable() {
    if (material_) material_->set_texture_offset(eng::kMainTex, savedOffset);
}

void bgScrollling::reflect_class() {
    eng::registry()
        .add<bgScrollling>("bgScrollling")
        .field("speed", &bgScrollling::speed)
        .field("savedOffset", &bgScrollling::savedOffset);
}

void ScrollScript::update() {
    const float dt = static_cast<float>(eng::time().delta);
    const eng::Transform& t = transform();
    // speed and direction are multiplied per axis: speed 2, direction -1 and a frame of 0.02 s
    // give a step of -0.04 along right.
    const eng::Vec3 along = t.right() * (speed.x * direction.x * dt) + t.up() * (speed.y * direction.y * dt);
    transform().translate(along);
}

void ScrollScript::reflect_class() {
    eng::registry()
        .add<ScrollScript>("ScrollScript")
        .field("speed", &ScrollScript::speed)
        .field("direction", &ScrollScript::direction);
}

float Done_BGScroller::distance_at(double t, float speed, float tile) {
    return wrap(t * static_cast<double>(speed), static_cast<double>(tile));
}

void Done_BGScroller::start() {
    startPosition = transform().position();
    // Written as a negated test so that NaN is refused as well; a size of 0 would make wrap divide
    // by zero.
    refused_ = !(tileSizeZ > 0) || !std::isfinite(tileSizeZ);
    if (refused_)
        eng::error_log("Done_BGScroller on " + game_object().path() + ": tileSizeZ must be positive, not " +
                       number_text(tileSizeZ) + "; it stays where it is");
}

void Done_BGScroller::update() {
    if (refused_) return;
    const float d = distance_at(eng::time().time, scrollSpeed, tileSizeZ);
    // Moves towards negative x, despite the name tileSizeZ. At speed 3 with a tile of 20, d is 10
    // after 10 s; on reaching 20 it jumps back to 0, which goes unseen only if the picture repeats
    // at that distance.
    transform().set_position(startPosition + eng::Vec3{-d, 0, 0});
}

void Done_BGScroller::reflect_class() {
    eng::registry()
        .add<Done_BGScroller>("Done_BGScroller")
        .field("scrollSpeed", &Done_BGScroller::scrollSpeed)
        .field("tileSizeZ", &Done_BGScroller::tileSizeZ)
        .field("startPosition", &Done_BGScroller::startPosition);
}

}  // namespace game
