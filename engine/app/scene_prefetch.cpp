#include "engine/app/scene_prefetch.hpp"

#include <algorithm>

#include "engine/render/material.hpp"
#include "engine/render/sprite_catalog.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng {

bool prefetch_scene_pictures(const ScenePictures& scene, TextureCache& textures, const Viewport& viewport) {
    if (!(scene.camera_size > 0) || !(viewport.height > 0)) return true;
    const float camera_ppu = viewport.height / (2.0f * scene.camera_size);
    bool ready = true;
    for (const ScenePicture& p : scene.sprites) {
        std::string sprite = p.sprite;
        float ppu = 0;
        if (!p.material.empty()) {
            // A material's plain quad, as it is drawn: one tile across so many pixels.
            const auto material = materials().get(p.material);
            const Vec2 natural = sprite_natural_size(material->texture);
            if (natural.x <= 0 || !(p.draw_size.x > 0) || !(material->tiling.x > 0)) continue;
            sprite = material->texture;
            ppu = p.draw_size.x * p.scale.x * camera_ppu / material->tiling.x / natural.x;
        } else {
            const Vec2 natural = sprite_natural_size(sprite);
            if (natural.x <= 0 || natural.y <= 0) continue;
            const Vec2 size{p.draw_size.x > 0 ? p.draw_size.x : natural.x, p.draw_size.y > 0 ? p.draw_size.y : natural.y};
            // As a sprite is placed: pixels per unit of its own size, on the more stretched axis.
            // Scaled to nothing (a pop-in) it is asked for at no size, which the cache makes at
            // the standard one, as when it is drawn so.
            ppu = camera_ppu * std::max(p.scale.x * size.x / natural.x, p.scale.y * size.y / natural.y);
        }
        if (!(ppu >= 0)) continue;
        textures.prefetch(sprite, ppu, false, true);
        ready = textures.ready(sprite, ppu) && ready;
    }
    return ready;
}

}  // namespace eng
