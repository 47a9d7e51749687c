#include "engine/render/sprite.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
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

void Sprite::draw(RenderContext& ctx) {
    if (!ctx.camera || !ctx.textures || sprite.empty() || color.a <= 0) return;
    const TextureRect part = visible_part();
    if (part.empty()) return;
    const Vec2 size = local_size();
    const Vec2 natural = natural_size();
    if (size.x <= 0 || size.y <= 0 || natural.x <= 0 || natural.y <= 0) return;

    const Transform& t = transform();
    auto texture_point = [&](float tx, float ty) {
        const float lx = (flip_x ? 0.5f - tx : tx - 0.5f) * size.x;
        const float ly = (flip_y ? ty - 0.5f : 0.5f - ty) * size.y;
        return t.transform_point({lx, ly, 0});
    };
    auto to_screen = [&](Vec3 w) { return ctx.camera->world_to_screen(w, ctx.viewport); };
    const ScreenQuad quad = quad_for(part, texture_point, to_screen);
    if (!quad_visible(ctx, quad)) return;

    // Pixels that one unit of the file's own size covers, on the longer-stretched axis.
    const float across = quad.across.length() / (part.x1 - part.x0) / natural.x;
    const float down = quad.down.length() / (part.y1 - part.y0) / natural.y;
    const Texture* tex = ctx.textures->sprite(sprite.name, std::max(across, down));
    if (!tex) return;
    draw_texture_quad(ctx, *tex, part, quad, color);
}

}  // namespace eng
