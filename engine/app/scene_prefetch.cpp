#include "engine/app/scene_prefetch.hpp"

#include <algorithm>

#include "engine/render/material.hpp"
#include "engine/render/sprite_catalog.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng {

namespace {

// The pixels per unit a picture is drawn at as the scene opens, with the sprite it is made from;
// a negative size for one that is not drawn.
float drawn_ppu(const ScenePicture& p, float camera_ppu, std::string& sprite) {
    sprite = p.sprite;
    if (!p.material.empty()) {
        // A material's plain quad, as it is drawn: one tile across so many pixels.
        const auto material = materials().get(p.material);
        const Vec2 natural = sprite_natural_size(material->texture);
        if (natural.x <= 0 || !(p.draw_size.x > 0) || !(material->tiling.x > 0)) return -1;
        sprite = material->texture;
        return p.draw_size.x * p.scale.x * camera_ppu / material->tiling.x / natural.x;
    }
    const Vec2 natural = sprite_natural_size(sprite);
    if (natural.x <= 0 || natural.y <= 0) return -1;
    const Vec2 size{p.draw_size.x > 0 ? p.draw_size.x : natural.x, p.draw_size.y > 0 ? p.draw_size.y : natural.y};
    // As a sprite is placed: pixels per unit of its own size, on the more stretched axis.
    // Scaled to nothing (a pop-in) it is asked for at no size, which the cache makes at
    // the standard one, as when it is drawn so.
    return camera_ppu * std::max(p.scale.x * size.x / natural.x, p.scale.y * size.y / natural.y);
}

}  // namespace

bool prefetch_scene_pictures(const ScenePictures& scene, TextureCache& textures, const Viewport& viewport) {
    if (!(scene.camera_size > 0) || !(viewport.height > 0)) return true;
    const float camera_ppu = viewport.height / (2.0f * scene.camera_size);
    bool ready = true;
    std::string sprite;
    for (const ScenePicture& p : scene.sprites) {
        const float ppu = drawn_ppu(p, camera_ppu, sprite);
        if (!(ppu >= 0)) continue;
        textures.prefetch(sprite, ppu, false, true);
        // Uploaded as they are made, a budget a frame: the frames the load waits share them.
        ready = textures.upload_ahead(sprite, ppu) && ready;
    }
    // After the first frame's, so they queue behind them; the cache's rules for pictures off
    // screen apply (none bigger than the screen beside a size it has).
    for (const ScenePicture& p : scene.hidden) {
        const float ppu = drawn_ppu(p, camera_ppu, sprite);
        if (ppu >= 0) textures.prefetch(sprite, ppu);
    }
    return ready;
}

}  // namespace eng
