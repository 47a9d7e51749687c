#pragma once
#include "engine/base/math.hpp"

namespace eng {

struct RenderContext;
struct Texture;

// A part of a texture, in fractions of its size with y down (0, 0 is the top-left).
struct TextureRect {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    [[nodiscard]] bool empty() const { return !(x1 > x0) || !(y1 > y0); }
};

// Where a texture rect lands on screen: `origin` takes its top-left corner, `across` and `down`
// are the screen vectors of its top edge and its left edge (output pixels, y down). Any
// rotation, scale and mirroring is a choice of these two vectors.
struct ScreenQuad {
    Vec2 origin, across, down;
    [[nodiscard]] Vec2 centre() const { return origin + (across + down) * 0.5f; }
};

// Screen quad of a local rectangle of an object (local units, y up, pivot at the centre):
// `texture_point(tx, ty)` maps texture fractions to a world point; `to_screen` world to pixels.
template <typename ToWorld, typename ToScreen>
ScreenQuad quad_for(const TextureRect& r, ToWorld&& texture_point, ToScreen&& to_screen) {
    const Vec2 a = to_screen(texture_point(r.x0, r.y0));
    const Vec2 b = to_screen(texture_point(r.x1, r.y0));
    const Vec2 c = to_screen(texture_point(r.x0, r.y1));
    return {a, b - a, c - a};
}

// Whether any of the quad falls inside the context's viewport.
[[nodiscard]] bool quad_visible(const RenderContext& ctx, const ScreenQuad& q);

// An upright rectangle of output pixels, y down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Where draw_texture_quad puts a quad drawn as a straight copy (upright, not mirrored, not
// sheared): its whole-pixel rectangle. False for any other quad, which is drawn turned.
[[nodiscard]] bool straight_copy_rect(const ScreenQuad& q, PixelRect& out);

// Fills the rectangles with one straight-alpha colour, blended over what is drawn.
void fill_pixel_rects(RenderContext& ctx, const PixelRect* rects, int count, Color color);

// Fills the polygon that `rim` goes round (output pixels) with a straight-alpha colour, as a fan
// of triangles from `centre`: for shapes every rim point of which the centre sees (a star).
void fill_pixel_fan(RenderContext& ctx, Vec2 centre, const Vec2* rim, int count, Color color);

// Draws part of a texture tinted by `tint` (colour and alpha). A rectangle, turned or not, goes
// through SDL's copy calls (unturned ones as a plain blit: the software renderer's fast path);
// a sheared one through two triangles.
void draw_texture_quad(RenderContext& ctx, const Texture& texture, const TextureRect& part, const ScreenQuad& quad,
                       Color tint);

}  // namespace eng
