#pragma once
#include <string>

#include "engine/render/renderable.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng {

// A label in the game's rounded font. `size` is the font size in world units; the object's
// position is the text's anchor: its left end, centre or right end by `alignment`, vertically
// centred. Line breaks start new lines. The rendered picture is cached by text and pixel size,
// so a label is rendered again only when its text (or its size on screen) changes.
class Text : public Renderable {
public:
    std::string text;
    Color color{};
    float size = 0.5f;
    TextAlign alignment = TextAlign::Center;

    static void reflect_class();
    void draw(RenderContext& ctx) override;
};

}  // namespace eng
