/*
 * Each update advances the shared material's texture offset by speed times the frame's delta.
 */
#include "engine/render/texture_scroller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace eng {

void TextureScroller::update() {
    Material& m = get<MeshRenderer>().shared_material();
    const float dt = static_cast<float>(time().delta);
    // The sum is never wrapped: a speed of 0.02 with a 0.5 s delta adds 0.01.
    m.set_texture_offset(m.texture_offset() + Vec2{speed.x * dt, speed.y * dt});
}

void TextureScroller::reflect_class() {
    registry().add<TextureScroller>("TextureScroller").field("speed", &TextureScroller::speed);
}

}  // namespace eng
