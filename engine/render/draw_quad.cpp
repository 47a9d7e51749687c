/*
 * Turns textured quads, rectangles and fans into DrawList calls. Each drawing function drops input
 * that would show nothing, gets its list from draw_calls with a local one as the fallback, then
 * sets blending and colour before the shape. draw_texture_quad has three routes: upright quads go
 * to copy_straight, turned or mirrored ones to copy_ex, and sheared ones to two triangles.
 */
#include "engine/render/draw_quad.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/renderable.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng {
namespace {

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
Uint8 byte(float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// With y down, positive when `down` lies clockwise from `across`, as in an unmirrored quad;
// mirroring turns the sign.
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
constexpr float kRadToDeg = 180.0f / kPi;

// A straight copy. Opaque and untinted in alpha, it needs no blending. At its own size, the part
// inside its solid rectangle needs none either: it is copied apart from the rest, pixel for pixel.
void copy_straight(DrawList& out, const Texture& t, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mods) {
    const bool full_alpha = mods.a == 255;
    // The solid rectangle cut to the part being drawn, in texture pixels; an empty result takes
    // the single copy below.
    const int sx0 = std::max(src.x, t.solid.x0), sy0 = std::max(src.y, t.solid.y0);
    const int sx1 = std::min(src.x + src.w, t.solid.x1), sy1 = std::min(src.y + src.h, t.solid.y1);
    const bool own_size = dst.w == static_cast<float>(src.w) && dst.h == static_cast<float>(src.h);
    if (t.opaque || !full_alpha || !own_size || sx1 <= sx0 || sy1 <= sy0) {
        out.texture_mods(t, mods, !(t.opaque && full_alpha));
        out.copy(t, src, dst);
        return;
    }
    auto piece = [&](int x0, int y0, int x1, int y1) {
        // Drops empty strips, which occur where the solid part reaches the edge of the source.
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect s{x0, y0, x1 - x0, y1 - y0};
        const SDL_FRect d{dst.x + static_cast<float>(x0 - src.x), dst.y + static_cast<float>(y0 - src.y),
                          static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
        out.copy(t, s, d);
    };
    const int right = src.x + src.w, bottom = src.y + src.h;
    // Four blended strips, then the middle unblended, so the mods change only twice. For a 64 by
    // 64 source solid from 8 to 56, the strips blend 2 * 64 * 8 + 2 * 8 * 48 = 1792 pixels and the
    // other 2304 are plain copies.
    out.texture_mods(t, mods, true);
    piece(src.x, src.y, right, sy0);   // above the solid part
    piece(src.x, sy1, right, bottom);  // below it
    piece(src.x, sy0, sx0, sy1);       // beside it
    piece(sx1, sy0, right, sy1);
    out.texture_mods(t, mods, false);
    piece(sx0, sy0, sx1, sy1);
}

}  // namespace

bool quad_visible(const RenderContext& ctx, const ScreenQuad& q) {
    // Tests the box around the four corners, so a turned quad may pass when only its box overlaps.
    // Merely touching the viewport's edge does not count.
    const Vec2 p[4] = {q.origin, q.origin + q.across, q.origin + q.down, q.origin + q.across + q.down};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& v : p) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    const Viewport& vp = ctx.viewport;
    return x1 > vp.x && x0 < vp.x + vp.width && y1 > vp.y && y0 < vp.y + vp.height;
}

bool straight_copy_rect(const ScreenQuad& q, PixelRect& out) {
    const float w = q.across.length(), h = q.down.length();
    // The dot product is measured against w * h, so the tolerance is on the angle between the
    // sides and does not depend on the quad's size.
    if (w < 0.01f || h < 0.01f || std::abs(dot(q.across, q.down)) > 1e-3f * w * h) return false;
    if (cross(q.across, q.down) < 0 || std::abs(std::atan2(q.across.y, q.across.x) * kRadToDeg) >= 0.01f) return false;
    const Vec2 c = q.centre();
    const float rw = std::round(w), rh = std::round(h);
    // Rounds about the centre: width 10.4 at centre x 20.3 becomes 10 wide at round(20.3 - 5) =
    // 15. A thin quad still gets one pixel.
    out = {std::round(c.x - rw / 2), std::round(c.y - rh / 2), std::max(1.0f, rw), std::max(1.0f, rh)};
    return true;
}

void draw_texture_quad(RenderContext& ctx, const Texture& texture, const TextureRect& part, const ScreenQuad& q,
                       Color tint) {
    if (!ctx.renderer || !texture.texture || part.empty() || tint.a <= 0) return;
    const float w = q.across.length(), h = q.down.length();
    if (w < 0.01f || h < 0.01f) return;

    DrawList direct;
    DrawList& out = draw_calls(ctx, direct);
    const bool rectangular = std::abs(dot(q.across, q.down)) <= 1e-3f * w * h;
    if (rectangular) {
        const SDL_Color mods{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
        // Fractions become texture pixels: 0.25 to 0.5 of a 128 wide texture is x 32, width 32. At
        // least one pixel is kept, so a tiny part does not vanish.
        const SDL_Rect src{static_cast<int>(std::lround(part.x0 * texture.width)),
                           static_cast<int>(std::lround(part.y0 * texture.height)),
                           std::max(1, static_cast<int>(std::lround((part.x1 - part.x0) * texture.width))),
                           std::max(1, static_cast<int>(std::lround((part.y1 - part.y0) * texture.height)))};
        // A mirrored quad is the texture flipped across, then turned.
        const bool mirrored = cross(q.across, q.down) < 0;
        // Undoes the flip before measuring the angle. A quad flipped top to bottom, across (1,0)
        // and down (0,-1), gives axis (-1,0): a half turn plus the horizontal flip, which is the
        // same picture.
        const Vec2 axis = mirrored ? q.across * -1.0f : q.across;
        float angle = std::atan2(axis.y, axis.x) * kRadToDeg;
        const Vec2 c = q.centre();
        // Whole pixels, so an unscaled sprite is a straight copy and edges do not shimmer.
        const float rw = std::round(w), rh = std::round(h);
        PixelRect r;
        if (straight_copy_rect(q, r)) {
            copy_straight(out, texture, src, SDL_FRect{r.x, r.y, r.w, r.h}, mods);
        } else {
            out.texture_mods(texture, mods);
            // Sizes a hair off a whole pixel would make the software renderer scale before it turns.
            const float ew = std::abs(w - rw) < 0.01f ? rw : w, eh = std::abs(h - rh) < 0.01f ? rh : h;
            // Placed by its centre, since copy_ex turns about the middle of the rectangle.
            const SDL_FRect exact{c.x - ew / 2, c.y - eh / 2, ew, eh};
            out.copy_ex(texture, src, exact, angle, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        return;
    }

    // Sheared (a turned child of an unevenly scaled parent): two triangles.
    out.texture_mods(texture, {255, 255, 255, 255});
    // The tint travels in the vertex colours, as SDL's geometry call ignores a texture's colour
    // and alpha mods; the call above still matters for blending.
    const SDL_Color col{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    const Vec2 p0 = q.origin, p1 = q.origin + q.across, p2 = q.origin + q.across + q.down, p3 = q.origin + q.down;
    const SDL_Vertex v[4] = {{{p0.x, p0.y}, col, {part.x0, part.y0}},
                             {{p1.x, p1.y}, col, {part.x1, part.y0}},
                             {{p2.x, p2.y}, col, {part.x1, part.y1}},
                             {{p3.x, p3.y}, col, {part.x0, part.y1}}};
    // The corners run round the quad from the top-left, and both triangles share the diagonal from
    // 0 to 2.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    out.geometry(&texture, v, 4, idx, 6);
}

void fill_pixel_rects(RenderContext& ctx, const PixelRect* rects, int count, Color c) {
    if (!ctx.renderer) return;
    DrawList direct;
    DrawList& out = draw_calls(ctx, direct);
    out.blend(SDL_BLENDMODE_BLEND);
    out.colour({byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    SDL_FRect batch[8];
    for (int done = 0; done < count;) {
        // Goes out in groups of up to eight from a stack buffer, so 20 rectangles make calls of 8,
        // 8 and 4.
        const int n = std::min(count - done, 8);
        for (int k = 0; k < n; ++k) {
            const PixelRect& r = rects[done + k];
            batch[k] = {r.x, r.y, r.w, r.h};
        }
        out.fill_rects(batch, n);
        done += n;
    }
}

void fill_pixel_fan(RenderContext& ctx, Vec2 centre, const Vec2* rim, int count, Color c) {
    if (!ctx.renderer || count < 3) return;
    DrawList direct;
    DrawList& out = draw_calls(ctx, direct);
    // Without a texture, the draw blend mode decides how the triangles mix.
    out.blend(SDL_BLENDMODE_BLEND);
    const SDL_Color colour{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(static_cast<std::size_t>(count) + 1);
    idx.reserve(3 * static_cast<std::size_t>(count));
    v.push_back({{centre.x, centre.y}, colour, {0, 0}});
    for (int k = 0; k < count; ++k) {
        v.push_back({{rim[k].x, rim[k].y}, colour, {0, 0}});
        // Vertex 0 is the centre, so rim point k is vertex k + 1. The modulo closes the fan: with
        // five points, k = 4 gives 0, 5, 1.
        idx.insert(idx.end(), {0, k + 1, (k + 1) % count + 1});
    }
    out.geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace eng
