#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math.hpp"

namespace eng {

// The main texture's property name, as the scrolling backgrounds ask for it.
inline constexpr std::string_view kMainTex = "_MainTex";

// Wraps a texture offset into 0 up to (not including) 1 on each axis: 1.25 -> 0.25, -0.25 -> 0.75.
[[nodiscard]] float wrap_unit(float value);
[[nodiscard]] inline Vec2 wrap_offset(Vec2 o) { return {wrap_unit(o.x), wrap_unit(o.y)}; }

// "#rrggbb" or "#rrggbbaa"; nothing for anything else.
[[nodiscard]] std::optional<Color> parse_hex_color(std::string_view text);

// A shared look for meshes: a texture (a sprite name), how often it repeats across the mesh,
// a tint, and a texture offset per texture property. Every renderer that names the same
// material holds this one object, so an offset written once scrolls them all.
class Material {
public:
    explicit Material(std::string name) : name_(std::move(name)) {}
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    const std::string& name() const { return name_; }

    std::string texture;  // sprite name; empty: the mesh is filled with `color` alone
    Vec2 tiling{1, 1};    // repeats across the mesh's uv range
    Color color{};

    [[nodiscard]] Vec2 texture_offset(std::string_view property = kMainTex) const;
    void set_texture_offset(std::string_view property, Vec2 offset);  // stored wrapped
    void set_texture_offset(Vec2 offset) { set_texture_offset(kMainTex, offset); }

private:
    std::string name_;
    std::map<std::string, Vec2, std::less<>> offsets_;
};

// Materials by name. Loaded on first request from <assets>/materials/<name>.json, e.g.
//   {"texture": "common/clouds", "tiling": [2, 1], "offset": [0, 0], "color": "#ffffff"}
// and kept for as long as some renderer holds them, so a scene that is loaded afresh starts
// from the file's values again.
class MaterialLibrary {
public:
    // The shared material of that name; a name without a file is a material whose texture is
    // the sprite of the same name.
    [[nodiscard]] std::shared_ptr<Material> get(const std::string& name);
    // Installs a material made in code (tests, generated backgrounds); later get()s share it.
    void put(const std::shared_ptr<Material>& material);
    // Builds one from JSON text; throws std::invalid_argument with the reason.
    [[nodiscard]] static std::shared_ptr<Material> parse(const std::string& name, const std::string& json_text);


private:
    std::map<std::string, std::weak_ptr<Material>, std::less<>> cache_;
};

MaterialLibrary& materials();

}  // namespace eng
