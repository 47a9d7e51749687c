/*
 * Turns material names into shared Material objects, built from JSON files or, failing that, from
 * the name alone. get() looks in a cache of weak pointers first; on a miss it reads the file, lets
 * parse() check and fill a new Material, and caches the result. What parse() rejects leaves it as
 * std::invalid_argument, which get() logs before falling back. Texture offsets are wrapped when
 * written, so reading one is a plain lookup.
 */
#include "engine/render/material.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/files.hpp"
#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"

namespace eng {

using nlohmann::json;

float wrap_unit(float value) {
    // Infinity minus its floor is NaN, and a NaN offset would spoil every uv built from it, so
    // both become 0.
    if (!std::isfinite(value)) return 0.0f;
    const float w = value - std::floor(value);
    // -1e-9 wraps to 1 - 1e-9, which rounds to 1.0f: that is 0 again.
    return w >= 1.0f ? 0.0f : w;
}

namespace {
int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> parse_hex_color(std::string_view s) {
    // The length is tested first, so s[0] is never read from an empty view.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    // Seven characters give three pairs and nine give four, so the short form keeps alpha at 1:
    // "#ff8000" becomes 1, 128/255, 0, 1.
    for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        const int hi = hex(s[1 + 2 * i]), lo = hex(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

Vec2 Material::texture_offset(std::string_view property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vec2{} : it->second;
}

void Material::set_texture_offset(std::string_view property, Vec2 offset) {
    auto it = offsets_.find(property);
    // The map's transparent comparison finds a string_view directly; a std::string is built only
    // for a property's first offset.
    if (it == offsets_.end()) it = offsets_.emplace(std::string(property), Vec2{}).first;
    it->second = wrap_offset(offset);
}

namespace {

Vec2 read_pair(const json& doc, const char* key, Vec2 fallback) {
    if (!doc.contains(key)) return fallback;
    const json& v = doc[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw std::invalid_argument(std::string("\"") + key + "\" must be [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

Color read_color(const json& doc) {
    if (!doc.contains("color")) return {};
    const json& v = doc["color"];
    // A string that is no valid colour is not an array either, so it drops through to the throw
    // below.
    if (v.is_string())
        if (auto c = parse_hex_color(v.get<std::string>())) return *c;
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        bool ok = true;
        for (const json& e : v) ok = ok && e.is_number();
        if (ok) return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
    throw std::invalid_argument("\"color\" must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
}

}  // namespace

std::shared_ptr<Material> MaterialLibrary::parse(const std::string& name, const std::string& text) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::invalid_argument(std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) throw std::invalid_argument("a material file is a JSON object");
    // Unknown keys are refused, so a misspelt "tilling" is reported instead of quietly leaving the
    // default of 1, 1.
    for (const auto& [key, value] : doc.items())
        if (key != "texture" && key != "tiling" && key != "offset" && key != "color" && key != "comment")
            throw std::invalid_argument("unknown key \"" + key + "\" (known: texture tiling offset color comment)");
    auto m = std::make_shared<Material>(name);
    if (doc.contains("texture")) {
        if (!doc["texture"].is_string()) throw std::invalid_argument("\"texture\" must be a sprite name");
        m->texture = doc["texture"].get<std::string>();
    }
    m->tiling = read_pair(doc, "tiling", {1, 1});
    m->set_texture_offset(kMainTex, read_pair(doc, "offset", {0, 0}));
    m->color = read_color(doc);
    return m;
}

std::shared_ptr<Material> MaterialLibrary::get(const std::string& name) {
    // An entry whose last holder has gone fails to lock; the file is then read again and the entry
    // replaced below.
    if (auto it = cache_.find(name); it != cache_.end())
        if (auto live = it->second.lock()) return live;
    EngineCore* e = EngineCore::current();
    const std::string dir = e ? e->config().assets_dir : std::string("assets");
    const std::string path = dir + "/materials/" + name + ".json";
    std::shared_ptr<Material> m;
    if (auto text = read_file(path)) {
        try {
            m = parse(name, *text);
        } catch (const std::invalid_argument& err) {
            error_log("material " + path + ": " + err.what());
        }
    }
    // Reached with null both when the file could not be read and when parse() rejected it. No
    // half-filled material gets here, since parse() throws before returning one.
    if (!m) {
        m = std::make_shared<Material>(name);
        m->texture = name;
    }
    cache_[name] = m;
    return m;
}

void MaterialLibrary::put(const std::shared_ptr<Material>& material) {
    // Replaces any entry of that name, but renderers already holding the old material keep it. The
    // caller must hold on to the new one, or the entry expires.
    if (material) cache_[material->name()] = material;
}

MaterialLibrary& materials() {
    static MaterialLibrary instance;
    return instance;
}

}  // namespace eng
