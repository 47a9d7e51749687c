#include "engine/render/mesh_draw.hpp"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderable.hpp"
#include "engine/render/sprite_catalog.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng {

const Texture* texture_for(RenderContext& ctx, const std::string& sprite, float pixels_across) {
    if (!ctx.textures || sprite.empty()) return nullptr;
    // The cache sizes SVGs by pixels per unit of the sprite's own size.
    const Vec2 natural = sprite_natural_size(sprite);
    const float ppu = natural.x > 0 && pixels_across > 0 ? pixels_across / natural.x : ctx.pixels_per_unit;
    return ctx.textures->sprite(sprite, ppu);
}

namespace {
Uint8 byte(float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void submit_geometry(RenderContext& ctx, const Texture* picture, const Geometry& g) {
    if (!ctx.renderer || g.indices.empty()) return;
    DrawList direct;
    DrawList& out = draw_calls(ctx, direct);
    const Texture* texture = picture && picture->texture ? picture : nullptr;
    if (texture) out.texture_mods(*texture, {255, 255, 255, 255});  // the cache's textures are shared: others may have left a tint on them
    static thread_local std::vector<SDL_Vertex> verts;
    verts.clear();
    verts.reserve(g.vertices.size());
    for (const GeometryVertex& v : g.vertices)
        verts.push_back({{v.pos.x, v.pos.y}, {byte(v.color.r), byte(v.color.g), byte(v.color.b), byte(v.color.a)},
                         {v.uv.x, v.uv.y}});
    // Untextured triangles blend by the renderer's draw mode; fading particles need alpha.
    const int before = out.blend();
    if (!texture) out.blend(SDL_BLENDMODE_BLEND);
    out.geometry(texture, verts.data(), static_cast<int>(verts.size()), g.indices.data(), static_cast<int>(g.indices.size()));
    if (!texture) out.blend(before);
}

namespace {

// The cuts of one axis: where the repeat lines fall between `from` and `to` (in repeats).
int cuts(float from, float to, float* out, int max) {
    int n = 0;
    out[n++] = from;
    for (float k = std::floor(from) + 1; k < to && n < max - 1; k += 1) out[n++] = k;
    out[n++] = to;
    return n;
}

constexpr int kMaxCuts = 66;  // 64 repeats a side, like the triangle path

}  // namespace

void copy_wrapped_rect(RenderContext& ctx, const Texture& tex, Vec2 top_left, Vec2 bottom_right, Vec2 tiling,
                       Vec2 offset, Color tint) {
    if (!ctx.renderer || !tex.texture || tint.a <= 0 || !(tiling.x > 0) || !(tiling.y > 0)) return;
    const float width = bottom_right.x - top_left.x, height = bottom_right.y - top_left.y;
    if (!(width > 0) || !(height > 0)) return;
    float us[kMaxCuts], vs[kMaxCuts];
    const int nu = cuts(offset.x, offset.x + tiling.x, us, kMaxCuts);
    const int nv = cuts(offset.y, offset.y + tiling.y, vs, kMaxCuts);
    // Screen edges of every cut, rounded once and shared by the pieces on both sides.
    int xs[kMaxCuts], ys[kMaxCuts];
    for (int i = 0; i < nu; ++i) xs[i] = static_cast<int>(std::lround(top_left.x + (us[i] - offset.x) / tiling.x * width));
    for (int j = 0; j < nv; ++j)  // v runs up the picture, screen y down
        ys[j] = static_cast<int>(std::lround(bottom_right.y - (vs[j] - offset.y) / tiling.y * height));

    DrawList direct;
    DrawList& out = draw_calls(ctx, direct);
    const SDL_Color mods{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    out.texture_mods(tex, mods, !(tex.opaque && mods.a == 255));  // straight copies: opaque ones need no blending
    for (int i = 0; i + 1 < nu; ++i) {
        const float cell_u = std::floor((us[i] + us[i + 1]) * 0.5f);
        const int sx0 = static_cast<int>(std::lround((us[i] - cell_u) * static_cast<float>(tex.width)));
        const int sx1 = static_cast<int>(std::lround((us[i + 1] - cell_u) * static_cast<float>(tex.width)));
        for (int j = 0; j + 1 < nv; ++j) {
            const float cell_v = std::floor((vs[j] + vs[j + 1]) * 0.5f);
            // The texture's rows run down, so the top of a piece is its higher v.
            const int sy0 = static_cast<int>(std::lround((1.0f - (vs[j + 1] - cell_v)) * static_cast<float>(tex.height)));
            const int sy1 = static_cast<int>(std::lround((1.0f - (vs[j] - cell_v)) * static_cast<float>(tex.height)));
            const SDL_Rect src{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
            const SDL_Rect dst{xs[i], ys[j + 1], xs[i + 1] - xs[i], ys[j] - ys[j + 1]};
            if (dst.w > 0 && dst.h > 0) out.copy(tex, src, dst);
        }
    }
    out.texture_mods(tex, {255, 255, 255, 255});
}

}  // namespace eng
