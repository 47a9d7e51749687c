#include "engine/render/sprite.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/draw_quad.hpp"
#include "engine/render/sprite_catalog.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng {
namespace {
// "Path", for log lines (appended, since GCC 12 warns falsely on "literal" + a temporary string).
std::string quoted_path(const GameObject& o) { return std::string(1, '"').append(o.path()).append(1, '"'); }
}  // namespace

void Sprite::reflect_class() {
    Renderable::reflect_class();
    registry()
        .add<Sprite>("Sprite")
        .inherits<Renderable>()
        .field("sprite", &Sprite::sprite)
        .field("color", &Sprite::color)
        .field("drawSize", &Sprite::draw_size)
        .field("clipRect", &Sprite::clip_rect)
        .field("flipX", &Sprite::flip_x)
        .field("flipY", &Sprite::flip_y)
        .field("collection", &Sprite::collection);
}

Vec2 Sprite::natural_size() const { return sprite_natural_size(sprite.name); }

Vec2 Sprite::local_size() const {
    const Vec2 n = (draw_size.x > 0 && draw_size.y > 0) ? Vec2{} : natural_size();
    return {draw_size.x > 0 ? draw_size.x : n.x, draw_size.y > 0 ? draw_size.y : n.y};
}

int Sprite::sprite_id_by_name(std::string_view name) const {
    if (name.empty()) return -1;
    const auto it = std::find(collection.begin(), collection.end(), name);
    return it == collection.end() ? -1 : static_cast<int>(it - collection.begin());
}

int Sprite::sprite_id() const { return sprite_id_by_name(sprite.name); }

void Sprite::set_sprite_id(int id) {
    if (id < 0 || id >= static_cast<int>(collection.size())) {
        error_log(quoted_path(game_object()) + ": sprite id " + std::to_string(id) + " is not in its collection of " +
                  std::to_string(collection.size()));
        return;
    }
    sprite.name = collection[static_cast<std::size_t>(id)];
}

TextureRect Sprite::visible_part() const {
    if (clip_rect.size() != 4) return {};
    const float x0 = std::clamp(clip_rect[0], 0.0f, 1.0f), x1 = std::clamp(clip_rect[2], 0.0f, 1.0f);
    const float y0 = std::clamp(clip_rect[1], 0.0f, 1.0f), y1 = std::clamp(clip_rect[3], 0.0f, 1.0f);
    // Clip y counts from the bottom; textures count from the top.
    return {x0, 1.0f - y1, x1, 1.0f - y0};
}

namespace {

// Where a sprite lands on screen and the pixels that one unit of the file's own size covers
// there, on the longer-stretched axis.
struct Placement {
    TextureRect part;
    ScreenQuad quad;
    float pixels_per_unit = 0;
};

bool place(const Sprite& sprite, const RenderContext& ctx, Placement& out) {
    out.part = sprite.visible_part();
    if (out.part.empty()) return false;
    const Vec2 size = sprite.local_size();
    const Vec2 natural = sprite.natural_size();
    if (size.x <= 0 || size.y <= 0 || natural.x <= 0 || natural.y <= 0) return false;
    const Transform& t = sprite.transform();
    auto texture_point = [&](float tx, float ty) {
        const float lx = (sprite.flip_x ? 0.5f - tx : tx - 0.5f) * size.x;
        const float ly = (sprite.flip_y ? ty - 0.5f : 0.5f - ty) * size.y;
        return t.transform_point({lx, ly, 0});
    };
    auto to_screen = [&](Vec3 w) { return ctx.camera->world_to_screen(w, ctx.viewport); };
    out.quad = quad_for(out.part, texture_point, to_screen);
    const float across = out.quad.across.length() / (out.part.x1 - out.part.x0) / natural.x;
    const float down = out.quad.down.length() / (out.part.y1 - out.part.y0) / natural.y;
    out.pixels_per_unit = std::max(across, down);
    return true;
}

// The part of `p.part` inside the viewport, for a quad along the screen's axes (mirrored or
// not); false for a turned one, which is drawn whole.
bool on_screen_part(const Placement& p, const Viewport& vp, TextureRect& out) {
    const ScreenQuad& q = p.quad;
    if (std::abs(q.across.y) > 1e-3f * std::abs(q.across.x) || std::abs(q.down.x) > 1e-3f * std::abs(q.down.y))
        return false;
    if (std::abs(q.across.x) < 1e-3f || std::abs(q.down.y) < 1e-3f) return false;
    const TextureRect& r = p.part;
    auto along = [](float from, float to, float origin, float length, float lo, float hi) {
        const float a = lo + (hi - lo) * (from - origin) / length, b = lo + (hi - lo) * (to - origin) / length;
        return std::pair{std::clamp(std::min(a, b), lo, hi), std::clamp(std::max(a, b), lo, hi)};
    };
    const auto [x0, x1] = along(vp.x, vp.x + vp.width, q.origin.x, q.across.x, r.x0, r.x1);
    const auto [y0, y1] = along(vp.y, vp.y + vp.height, q.origin.y, q.down.y, r.y0, r.y1);
    out = {x0, y0, x1, y1};
    return !out.empty();
}

// Draws the piece `covered` of the sprite (its fractions) from a texture made of that piece alone.
void draw_piece(RenderContext& ctx, const Texture& tex, const Placement& p, const TextureRect& covered, Color tint) {
    const TextureRect& whole = p.part;
    const TextureRect r{std::max(whole.x0, covered.x0), std::max(whole.y0, covered.y0), std::min(whole.x1, covered.x1),
                        std::min(whole.y1, covered.y1)};
    if (r.empty()) return;
    const float pw = whole.x1 - whole.x0, ph = whole.y1 - whole.y0;
    const float cw = covered.x1 - covered.x0, ch = covered.y1 - covered.y0;
    const ScreenQuad q{p.quad.origin + p.quad.across * ((r.x0 - whole.x0) / pw) + p.quad.down * ((r.y0 - whole.y0) / ph),
                       p.quad.across * ((r.x1 - r.x0) / pw), p.quad.down * ((r.y1 - r.y0) / ph)};
    const TextureRect src{(r.x0 - covered.x0) / cw, (r.y0 - covered.y0) / ch, (r.x1 - covered.x0) / cw,
                          (r.y1 - covered.y0) / ch};
    draw_texture_quad(ctx, tex, src, q, tint);
}

}  // namespace

void Sprite::draw(RenderContext& ctx) {
    if (!ctx.camera || !ctx.textures || sprite.empty() || color.a <= 0) return;
    Placement p;
    if (!place(*this, ctx, p) || !quad_visible(ctx, p.quad)) return;
    const Texture* tex = nullptr;
    TextureRect shown;
    if (ctx.textures->too_big_whole(sprite.name, p.pixels_per_unit) && on_screen_part(p, ctx.viewport, shown)) {
        // A close-up of a big picture: only what the screen shows of it is made at this size.
        TextureRect covered;
        if (const Texture* piece = ctx.textures->sprite_part(sprite.name, p.pixels_per_unit, shown, covered)) {
            draw_piece(ctx, *piece, p, covered, color);
            return;
        }
        tex = ctx.textures->any_size(sprite.name, p.pixels_per_unit);
    }
    if (!tex) tex = ctx.textures->sprite(sprite.name, p.pixels_per_unit);
    if (!tex) return;
    draw_texture_quad(ctx, *tex, p.part, p.quad, color);
}

bool Sprite::covers_picture(RenderContext& ctx) {
    if (!ctx.camera || !ctx.textures || sprite.empty() || color.a < 1) return false;
    Placement p;
    PixelRect r;
    if (!place(*this, ctx, p) || !straight_copy_rect(p.quad, r)) return false;
    // The texture draw() will take: its exact size, made already (a close-up's part is not).
    if (ctx.textures->too_big_whole(sprite.name, p.pixels_per_unit)) return false;
    const Texture* tex = ctx.textures->made(sprite.name, p.pixels_per_unit);
    if (!tex || !tex->opaque) return false;
    const Viewport& vp = ctx.viewport;
    const float x0 = std::round(vp.x), y0 = std::round(vp.y);
    return r.x <= x0 && r.y <= y0 && r.x + r.w >= x0 + std::round(vp.width) && r.y + r.h >= y0 + std::round(vp.height);
}

float Sprite::expected_pixels_per_unit(const RenderContext& ctx) const {
    Placement p;
    if (ctx.camera && place(*this, ctx, p) && p.pixels_per_unit * 8 > ctx.pixels_per_unit) return p.pixels_per_unit;
    // Scaled to nothing for now, as before a pop-in: made at its own size, which it grows to.
    const Vec2 size = local_size(), natural = natural_size();
    if (natural.x <= 0 || natural.y <= 0) return ctx.pixels_per_unit;
    return ctx.pixels_per_unit * std::max(size.x / natural.x, size.y / natural.y);
}

void Sprite::prepare(RenderContext& ctx, bool shown) {
    if (!ctx.textures || sprite.empty()) return;
    const float ppu = expected_pixels_per_unit(ctx);
    // Faded out now is no reason to wait: a fade-in is the usual way in.
    ctx.textures->prefetch(sprite.name, ppu, shown);
    if (!shown)
        for (const std::string& name : collection) ctx.textures->prefetch(name, ppu);
}

}  // namespace eng
