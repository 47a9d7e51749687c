/*
 * Looks up a sprite's picture file by name and takes its size from the SVG root tag or the PNG
 * header, without decoding the picture. find() tries the .svg, then the .png, passes the bytes to
 * the matching parser and keeps the outcome in a map, so a later lookup of that name reads no
 * file. svg_part() works on the same root tag: it reads the attributes, finds where the tag lies
 * and puts a narrowed one in its place, leaving the text around it as it was.
 */
#include "engine/render/sprite_catalog.hpp"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/files.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"

namespace eng {
namespace {

// Attributes of the root <svg ...> tag, as name/value pairs.
std::vector<std::pair<std::string, std::string>> root_attributes(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t at = 0;
    // Skip the XML declaration, comments and doctype until the real root tag.
    while ((at = text.find("<svg", at)) != std::string::npos) {
        // The name must end here, so a longer tag name that merely begins with these letters is
        // stepped over. Text that stops right after them gives '\0', which is no match either.
        const char next = at + 4 < text.size() ? text[at + 4] : '\0';
        if (std::isspace(static_cast<unsigned char>(next)) || next == '>') break;
        at += 4;
    }
    if (at == std::string::npos) return out;
    std::size_t i = at + 4;
    while (i < text.size() && text[i] != '>') {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t name_start = i;
        while (i < text.size() && text[i] != '=' && text[i] != '>' && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        std::string name = text.substr(name_start, i - name_start);
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || text[i] != '=') {
            // A lone "/" of "<svg .../>" or a stray character: step over it, but never past '>'.
            if (name.empty() && i < text.size() && text[i] != '>') ++i;
            continue;
        }
        ++i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) break;
        const char quote = text[i++];
        const std::size_t value_end = text.find(quote, i);
        if (value_end == std::string::npos) break;
        out.emplace_back(std::move(name), text.substr(i, value_end - i));
        i = value_end + 1;
    }
    if (i >= text.size()) out.clear();  // the tag never closed
    return out;
}

// "120", "120px", "120.5" -> the number; anything in other units (mm, %) is not a pixel size.
std::optional<float> pixel_length(const std::string& v) {
    const char* begin = v.c_str();
    char* end = nullptr;
    // strtof stops at the first character that is not part of the number, so "120px" leaves "px"
    // and "50%" leaves "%". Written as !(f > 0), the test also refuses NaN. parse_svg_info uses
    // this for pixels_per_unit too, which size_units() divides by.
    const float f = std::strtof(begin, &end);
    if (end == begin || !(f > 0)) return std::nullopt;
    const std::string rest(end);
    if (!rest.empty() && rest != "px") return std::nullopt;
    return f;
}

// Reads min x, min y, width and height, separated by spaces or commas. At the end of the string
// strtof converts nothing, so fewer than four numbers give an empty result, as does a width or
// height that is not above zero.
std::optional<std::array<float, 4>> view_box(const std::string& v) {
    std::array<float, 4> n{};
    const char* p = v.c_str();
    for (float& x : n) {
        while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
        char* end = nullptr;
        x = std::strtof(p, &end);
        if (end == p) return std::nullopt;
        p = end;
    }
    if (!(n[2] > 0) || !(n[3] > 0)) return std::nullopt;
    return n;
}

std::optional<Vec2> view_box_size(const std::string& v) {
    const auto box = view_box(v);
    if (!box) return std::nullopt;
    return Vec2{(*box)[2], (*box)[3]};
}

// Where the root <svg ...> tag starts and one past its '>', quoted values skipped.
std::optional<std::pair<std::size_t, std::size_t>> root_tag(const std::string& text) {
    // Must settle on the same tag as root_attributes: svg_part takes the attributes from that one
    // and replaces the span found here.
    std::size_t at = 0;
    while ((at = text.find("<svg", at)) != std::string::npos) {
        const char next = at + 4 < text.size() ? text[at + 4] : '\0';
        if (std::isspace(static_cast<unsigned char>(next)) || next == '>') break;
        at += 4;
    }
    if (at == std::string::npos) return std::nullopt;
    char quote = 0;
    for (std::size_t i = at + 4; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return std::pair{at, i + 1};
        }
    }
    return std::nullopt;
}

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
    return buf;
}

}  // namespace

std::optional<SpriteFileInfo> parse_svg_info(const std::string& text) {
    const auto attrs = root_attributes(text);
    if (attrs.empty()) return std::nullopt;
    std::optional<float> w, h, ppu;
    std::optional<Vec2> box;
    for (const auto& [name, value] : attrs) {
        if (name == "width") w = pixel_length(value);
        else if (name == "height") h = pixel_length(value);
        else if (name == "viewBox") box = view_box_size(value);
        else if (name == "data-pixels-per-unit") ppu = pixel_length(value);
    }
    SpriteFileInfo info;
    info.kind = SpriteFileInfo::Kind::Svg;
    // The rasteriser takes its size from width and height, else the viewBox; so do we.
    if (w && h) info.pixel_size = {*w, *h};
    else if (box) info.pixel_size = *box;
    else return std::nullopt;
    if (ppu) info.pixels_per_unit = *ppu;
    return info;
}

std::optional<std::string> svg_part(const std::string& text, float x0, float y0, float x1, float y1) {
    const auto attrs = root_attributes(text);
    const auto tag = root_tag(text);
    if (attrs.empty() || !tag || !(x1 > x0) || !(y1 > y0)) return std::nullopt;
    std::optional<float> w, h;
    std::optional<std::array<float, 4>> box;
    for (const auto& [name, value] : attrs) {
        if (name == "width") w = pixel_length(value);
        else if (name == "height") h = pixel_length(value);
        else if (name == "viewBox") box = view_box(value);
    }
    // Without a viewBox the drawing's coordinates are plain pixels, so the full size serves as the
    // box; narrowing width and height alone would not choose which part is shown.
    if (!box && w && h) box = std::array<float, 4>{0, 0, *w, *h};
    if (!box) return std::nullopt;
    if (!w || !h) w = (*box)[2], h = (*box)[3];
    const auto& [bx, by, bw, bh] = *box;
    std::string root = "<svg";
    // The other attributes are carried over, since the body may depend on them, as it does on
    // namespace declarations. The three left out are written anew below.
    for (const auto& [name, value] : attrs)
        if (name != "width" && name != "height" && name != "viewBox") root += " " + name + "=\"" + value + "\"";
    root += " width=\"" + number(*w * (x1 - x0)) + "\" height=\"" + number(*h * (y1 - y0)) + "\"";
    // Size and box shrink by the same fractions, so the scale stays. For a 400 by 200 picture with
    // viewBox "0 0 200 100", x 0.25 to 0.75 and y 0 to 0.5 give 200 by 100 with viewBox "50 0 100
    // 50".
    root += " viewBox=\"" + number(bx + bw * x0) + " " + number(by + bh * y0) + " " + number(bw * (x1 - x0)) + " " +
            number(bh * (y1 - y0)) + "\">";
    // The tag's end is one past '>', so this is the character just before it. A self-closing root
    // has no closing tag after it and must stay self-closing.
    const bool self_closing = text[tag->second - 2] == '/';
    if (self_closing) root.insert(root.size() - 1, "/");
    return text.substr(0, tag->first) + root + text.substr(tag->second);
}

std::optional<SpriteFileInfo> parse_png_info(const std::string& bytes) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Covers every read below: the signature in bytes 0 to 7, the chunk type at 12, the width at
    // 16 and the height at 20, four bytes each, so 23 is the last index.
    if (bytes.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[i]) != signature[i]) return std::nullopt;
    if (bytes.compare(12, 4, "IHDR") != 0) return std::nullopt;
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // Big-endian, highest byte first: 0, 0, 1, 44 gives 300. The cast keeps a byte above 127
        // from being sign-extended over the higher bits.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0) return std::nullopt;
    SpriteFileInfo info;
    info.kind = SpriteFileInfo::Kind::Png;
    info.pixel_size = {static_cast<float>(w), static_cast<float>(h)};
    return info;
}

const SpriteFileInfo* SpriteCatalog::find(const std::string& assets_dir, std::string_view name) {
    if (name.empty()) return nullptr;
    const std::string base = assets_dir + "/sprites/" + std::string(name);
    // An entry holding an empty optional is a known miss: it returns null without another disk
    // read or log line.
    if (auto it = entries_.find(base); it != entries_.end()) return it->second ? &*it->second : nullptr;

    std::optional<SpriteFileInfo> found;
    // Names come from scene data; never let one climb out of the sprite folder.
    const bool safe = name.find("..") == std::string_view::npos && name.front() != '/';
    if (safe) {
        if (auto text = read_file(base + ".svg")) {
            // Parsed before the text is moved into the entry. An SVG that exists but does not
            // parse is a miss; the PNG of that name is not tried.
            found = parse_svg_info(*text);
            if (found) found->data = std::move(*text);
            else error_log("sprite \"" + std::string(name) + "\": the SVG has no usable width/height or viewBox");
            if (found) found->path = base + ".svg";
        } else if (auto bytes = read_file(base + ".png")) {
            found = parse_png_info(*bytes);
            if (found) {
                found->data = std::move(*bytes);
                found->path = base + ".png";
            } else {
                error_log("sprite \"" + std::string(name) + "\": not a PNG file");
            }
        } else {
            error_log("sprite \"" + std::string(name) + "\" not found under " + assets_dir + "/sprites");
        }
    } else {
        error_log("sprite name \"" + std::string(name) + "\" is not a plain path under sprites/");
    }
    auto [it, inserted] = entries_.emplace(base, std::move(found));
    (void)inserted;
    // The pointer leads into a map node, which later insertions do not move, so it holds until
    // clear().
    return it->second ? &*it->second : nullptr;
}

SpriteCatalog& sprite_catalog() {
    static SpriteCatalog catalog;
    return catalog;
}

Vec2 sprite_natural_size(std::string_view name) {
    EngineCore* e = EngineCore::current();
    // The sprite folder comes from the running engine's config, so without an engine there is
    // nowhere to look.
    if (!e) return {0, 0};
    const SpriteFileInfo* info = sprite_catalog().find(e->config().assets_dir, name);
    return info ? info->size_units() : Vec2{0, 0};
}

}  // namespace eng
