#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/render/draw_quad.hpp"
#include "engine/render/renderable.hpp"

namespace eng {

// A picture from assets/sprites, pivot at its centre, turned and scaled with its object (a
// negative scale mirrors it), tinted by `color` (alpha included).
//
// `draw_size` stretches it to that many local units (a zero axis keeps the natural size), as
// bars do. `clip_rect` is the visible part as x0, y0, x1, y1 in 0..1 of the sprite, x from the
// left and y from the bottom: a loading bar at 40% is {0, 0, 0.4, 1}; the hidden rest is not
// drawn and the visible part stays where it is.
//
// `collection` lists the pictures the sprite can switch between by id (its index there), so a
// button can show its down and up pictures by name.
class Sprite : public Renderable {
public:
    SpriteRef sprite;
    Color color{};
    Vec2 draw_size{0, 0};
    std::vector<float> clip_rect{0, 0, 1, 1};
    bool flip_x = false, flip_y = false;
    std::vector<std::string> collection;

    static void reflect_class();

    void draw(RenderContext& ctx) override;
    [[nodiscard]] bool covers_picture(RenderContext& ctx) override;
    void prepare(RenderContext& ctx, bool shown) override;
    // The pixels per unit of its file it is drawn at now, or at its own size while scaled to
    // nothing.
    [[nodiscard]] float expected_pixels_per_unit(const RenderContext& ctx) const;
    Vec2 local_size() const override;  // draw_size where set, else the natural size
    void describe(ObjectFacts& facts) const override {
        const Vec2 size = local_size();
        facts.alpha = color.a;
        facts.order = sorting_order;
        facts.size = std::pair{size.x, size.y};
    }
    [[nodiscard]] Vec2 natural_size() const;

    void set_sprite(std::string name) { sprite.name = std::move(name); }
    [[nodiscard]] const std::string& sprite_name() const { return sprite.name; }

    // Index of `name` in the collection; -1 when it is not there.
    [[nodiscard]] int sprite_id_by_name(std::string_view name) const;
    // The id of the picture shown now; -1 when it is not from the collection.
    [[nodiscard]] int sprite_id() const;
    // Shows the collection's picture `id`; an id outside it is logged and changes nothing.
    void set_sprite_id(int id);

    void set_clip_rect(float x0, float y0, float x1, float y1) { clip_rect = {x0, y0, x1, y1}; }
    // The same as x, y, width, height.
    void set_visible_region(float x, float y, float width, float height) {
        set_clip_rect(x, y, x + width, y + height);
    }
    // The visible part limited to the sprite, as a texture rect (y down). A clip_rect that is
    // not four numbers shows everything.
    [[nodiscard]] TextureRect visible_part() const;

    void set_alpha(float a) { color.a = a; }
};

}  // namespace eng
