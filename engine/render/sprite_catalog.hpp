#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math.hpp"

namespace eng {

// What a sprite file says about itself, read from its header without rasterising it.
//
// Size rule: a sprite is `pixel_size / pixels_per_unit` world units. 100 px of the file's own
// size (an SVG's width and height, else its viewBox; a PNG's pixels) make one unit, unless the
// SVG's root element says otherwise with data-pixels-per-unit="N".
struct SpriteFileInfo {
    enum class Kind { Svg, Png };
    Kind kind = Kind::Svg;
    std::string path;  // the file it came from
    Vec2 pixel_size;   // the file's own size
    float pixels_per_unit = 100;
    std::string data;  // the whole file, kept so a re-rasterisation does not read it again

    [[nodiscard]] Vec2 size_units() const { return pixel_size * (1.0f / pixels_per_unit); }
};

inline constexpr float kDefaultPixelsPerUnit = 100.0f;

// Header parsers, exposed for tests. Empty when the text is not a sprite of that kind.
[[nodiscard]] std::optional<SpriteFileInfo> parse_svg_info(const std::string& text);
[[nodiscard]] std::optional<SpriteFileInfo> parse_png_info(const std::string& bytes);
// The SVG cut down to a part of its picture, x0..x1 and y0..y1 in fractions of its width and
// height (y down): the root's viewBox, width and height narrowed to that part, so it rasterises
// only that. Empty when the text has no usable root.
[[nodiscard]] std::optional<std::string> svg_part(const std::string& text, float x0, float y0, float x1, float y1);

// Sprite names are paths under <assets>/sprites without the extension ("common/star"); an SVG
// wins over a PNG of the same name. Entries are kept for the whole run: art does not change.
class SpriteCatalog {
public:
    // Null when there is no such sprite (the miss is remembered too).
    [[nodiscard]] const SpriteFileInfo* find(const std::string& assets_dir, std::string_view name);
    void clear() { entries_.clear(); }

private:
    std::map<std::string, std::optional<SpriteFileInfo>, std::less<>> entries_;
};

SpriteCatalog& sprite_catalog();

// The natural size in world units of a sprite of the running engine's assets; (0, 0) if missing.
[[nodiscard]] Vec2 sprite_natural_size(std::string_view name);

}  // namespace eng
