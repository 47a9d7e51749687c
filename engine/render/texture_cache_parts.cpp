#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/render/raster_pool.hpp"
#include "engine/render/sprite_catalog.hpp"
#include "engine/render/texture_cache.hpp"

// The close-ups of pictures too big to make whole: only the part on screen is made at the
// close-up's size, cut from the SVG.
namespace eng {
namespace {

// Parts are cut on a grid of this many steps across each side, so a small move of the camera
// reuses the part it has.
constexpr int kPartGrid = 32;
// "Well more pixels than the screen": a backdrop that only just overflows is made whole.
constexpr float kTooBigScreens = 1.25f;

}  // namespace

bool TextureCache::too_big_whole(std::string_view name, float pixels_per_unit) const {
    if (exact_) return false;
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info || info->kind != SpriteFileInfo::Kind::Svg) return false;
    return steps_.bigger_than_screen(info->size_units(), step_for(*info, pixels_per_unit), kTooBigScreens);
}

const Texture* TextureCache::sprite_part(std::string_view name, float pixels_per_unit, const TextureRect& wanted,
                                         TextureRect& covered) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info || info->kind != SpriteFileInfo::Kind::Svg) return nullptr;
    auto cut = [](float f, bool up) {
        const float g = f * kPartGrid;
        return std::clamp(static_cast<int>(up ? std::ceil(g - 1e-4f) : std::floor(g + 1e-4f)), 0, kPartGrid);
    };
    const int x0 = cut(wanted.x0, false), y0 = cut(wanted.y0, false), x1 = cut(wanted.x1, true), y1 = cut(wanted.y1, true);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    const float g = kPartGrid;
    covered = {x0 / g, y0 / g, x1 / g, y1 / g};
    const int step = step_for(*info, pixels_per_unit);
    std::string part_name = std::string(name) + kPartMark + std::to_string(x0) + "," + std::to_string(y0) + "," +
                            std::to_string(x1) + "," + std::to_string(y1);
    Key key{assets_dir_, part_name, step};
    if (SizeEntry* e = sizes_.find(key)) return used(*e);
    if (auto p = pending_.find(key); p != pending_.end()) {
        p->second.asked = schedule_.frame();
        if (!pool().done(p->second.job)) return nullptr;
        SizeEntry e = from_surface(pool().finish(p->second.job), part_name, info->size_units());
        pending_.erase(p);
        ++stats_.parts_made;
        return used(sizes_.add(std::move(key), std::move(e)));
    }
    const bool first = !has_some_size(Key{assets_dir_, std::string(name), step});
    if (!first && !schedule_.settled(key)) return nullptr;
    const auto svg = svg_part(info->data, covered.x0, covered.y0, covered.x1, covered.y1);
    if (!svg) return nullptr;
    const int width = std::max(1, static_cast<int>(std::lround(steps_.raster_width(info->size_units(), step) * (x1 - x0) / g)));
    if (first) {
        // Nothing to draw in its place: made now, as any first picture is.
        SDL_Surface* surface = RasterPool::rasterise(*svg, width);
        ++stats_.parts_made;
        return used(sizes_.add(std::move(key), from_surface(surface, part_name, info->size_units())));
    }
    schedule_.forget(key);
    submit(std::move(key), *svg, width);
    return nullptr;
}

}  // namespace eng
