/*
 * Draws a label as one textured quad: its scale on screen picks the font's pixel size, the texture
 * cache supplies the picture, and that picture is measured back into local units and placed by its
 * alignment.
 */
#include "engine/render/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/draw_quad.hpp"

namespace eng {

void Text::reflect_class() {
    Renderable::reflect_class();
    registry()
        .add<Text>("Text")
        .inherits<Renderable>()
        .field("text", &Text::text)
        .field("color", &Text::color)
        .field("size", &Text::size)
        .enum_field("alignment", &Text::alignment,
                    {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
}

void Text::draw(RenderContext& ctx) {
    if (!ctx.camera || !ctx.textures || text.empty() || !(size > 0) || color.a <= 0) return;
    const Transform& t = transform();
    auto to_screen = [&](Vec3 w) { return ctx.camera->world_to_screen(w, ctx.viewport); };
    // Pixels one local unit covers vertically, so the font is rendered at its drawn size.
    const float unit_px = (to_screen(t.transform_point({0, 1, 0})) - to_screen(t.transform_point({0, 0, 0}))).length();
    // Size 0.5 at 100 pixels a unit asks for a 50 pixel font.
    const int px = std::clamp(static_cast<int>(std::lround(size * unit_px)), 4, 512);
    const Texture* tex = ctx.textures->text(text, px, alignment);
    if (!tex) return;
    // Dividing by the px really used keeps the label's size true after rounding or clamping: 200
    // pixels wide at px 50 and size 0.5 is 2 units.
    const float w = static_cast<float>(tex->width) * size / static_cast<float>(px);
    const float h = static_cast<float>(tex->height) * size / static_cast<float>(px);
    const float left = alignment == TextAlign::Left ? 0.0f : alignment == TextAlign::Right ? -w : -w / 2;
    // Texture y runs down and local y up, so ty 0 is the top edge, h / 2.
    auto texture_point = [&](float tx, float ty) { return t.transform_point({left + tx * w, h / 2 - ty * h, 0}); };
    const ScreenQuad quad = quad_for(TextureRect{}, texture_point, to_screen);
    if (!quad_visible(ctx, quad)) return;
    draw_texture_quad(ctx, *tex, TextureRect{}, quad, color);
}

}  // namespace eng
