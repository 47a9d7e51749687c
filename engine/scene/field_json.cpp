/*
 * Converts between JSON values and typed members reached through an untyped address, with the kind
 * in FieldInfo choosing the C++ type. check_field_value() decides whether a value fits,
 * write_field() runs that same check before it casts and assigns, and read_field() goes the other
 * way. Object references travel as path strings: the caller's resolver turns them into ids on
 * writing, and the object's own path comes back on reading.
 */
#include "engine/scene/field_json.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/object_ref.hpp"

namespace eng {

using nlohmann::json;

namespace {

// The length must match exactly, so after a true result callers can index v[0] to v[n-1] and read
// floats without more checks.
bool is_numbers(const json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Serves as both test and conversion: with a null out it only judges the form, which keeps
// checking and writing under one set of rules. When it returns false, out is left untouched.
bool parse_color(const json& v, Color* out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Alpha starts at 1, so the seven-character form, which fills three channels, comes out
        // opaque.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            // Two digits make one channel: for i = 1 these are s[3] and s[4], and "80" gives 8 *
            // 16 + 0 = 128, or about 0.502 after the division.
            const int hi = hex_digit(s[1 + 2 * i]), lo = hex_digit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return false;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (out) *out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (is_numbers(v, 4) || is_numbers(v, 3)) {
        // Array components are taken as they stand, neither divided by 255 nor clamped.
        if (out) *out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

// Goes by how the number was written: 3.0 is held as floating point and is refused, though its
// value is whole. With a 32-bit int, 2147483648 is refused for being one above the range.
bool is_int(const json& v) {
    if (v.is_number_integer())
        return v.get<long long>() >= std::numeric_limits<int>::min() && v.get<long long>() <= std::numeric_limits<int>::max();
    return false;
}

// Looks at the form alone; whether the path names an object is settled elsewhere, by the resolver
// or by a check over the whole scene.
bool is_path_or_null(const json& v) { return v.is_null() || v.is_string(); }

// An empty array passes, so any list field can be set to an empty list.
template <typename Pred>
bool all_of(const json& v, Pred p) {
    if (!v.is_array()) return false;
    for (const auto& e : v)
        if (!p(e)) return false;
    return true;
}

}  // namespace

// ok starts false and a case has to turn it true, so a kind without a case here would be refused.
std::string check_field_value(const FieldInfo& f, const json& v) {
    bool ok = false;
    switch (f.kind) {
        case FieldKind::Bool: ok = v.is_boolean(); break;
        case FieldKind::Int: ok = is_int(v); break;
        case FieldKind::Float: ok = v.is_number(); break;
        case FieldKind::String:
        case FieldKind::Sprite:
        case FieldKind::Clip:
        case FieldKind::Material: ok = v.is_string(); break;
        case FieldKind::Vec2: ok = is_numbers(v, 2); break;
        case FieldKind::Vec3: ok = is_numbers(v, 3); break;
        case FieldKind::Color: ok = parse_color(v, nullptr); break;
        case FieldKind::Object: ok = is_path_or_null(v); break;
        case FieldKind::ObjectList: ok = all_of(v, is_path_or_null); break;
        case FieldKind::IntList: ok = all_of(v, is_int); break;
        case FieldKind::FloatList: ok = all_of(v, [](const json& e) { return e.is_number(); }); break;
        case FieldKind::StringList: ok = all_of(v, [](const json& e) { return e.is_string(); }); break;
        case FieldKind::Vec3List: ok = all_of(v, [](const json& e) { return is_numbers(e, 3); }); break;
        // Enums are accepted by name, not by number; the error text below lists the names that
        // would have worked.
        case FieldKind::Enum:
            if (v.is_string())
                for (const auto& [n, val] : f.enum_values)
                    if (n == v.get<std::string>()) ok = true;
            break;
    }
    if (ok) return "";
    std::string msg = std::string("expected ") + to_string(f.kind) + ", got " + v.dump();
    if (f.kind == FieldKind::Enum) {
        msg += " (names:";
        for (const auto& [n, val] : f.enum_values) msg += " " + n;
        msg += ")";
    }
    return msg;
}

namespace {
Vec3 to_vec3(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }
ObjectRef to_ref(const json& v, const PathResolver& resolve) {
    // Null and a missing resolver both give an empty reference. A path the resolver doesn't know
    // gives whatever id it returns for that.
    if (v.is_null() || !resolve) return {};
    return ObjectRef(resolve(v.get<std::string>()));
}
}  // namespace

// The casts are unchecked, so the address must point at the C++ type that belongs to f.kind. A
// value that fails the check throws std::invalid_argument before anything is written, and the
// field keeps its old content.
void write_field(void* a, const FieldInfo& f, const json& v, const PathResolver& resolve) {
    if (const std::string err = check_field_value(f, v); !err.empty()) throw std::invalid_argument(err);
    switch (f.kind) {
        case FieldKind::Bool: *static_cast<bool*>(a) = v.get<bool>(); break;
        case FieldKind::Int: *static_cast<int*>(a) = v.get<int>(); break;
        case FieldKind::Float: *static_cast<float*>(a) = v.get<float>(); break;
        case FieldKind::String: *static_cast<std::string*>(a) = v.get<std::string>(); break;
        // For sprites, clips and materials just the name inside the reference changes; nothing is
        // looked up or loaded here.
        case FieldKind::Sprite: static_cast<SpriteRef*>(a)->name = v.get<std::string>(); break;
        case FieldKind::Clip: static_cast<ClipRef*>(a)->name = v.get<std::string>(); break;
        case FieldKind::Material: static_cast<MaterialRef*>(a)->name = v.get<std::string>(); break;
        case FieldKind::Vec2: *static_cast<Vec2*>(a) = {v[0].get<float>(), v[1].get<float>()}; break;
        case FieldKind::Vec3: *static_cast<Vec3*>(a) = to_vec3(v); break;
        case FieldKind::Color: parse_color(v, static_cast<Color*>(a)); break;
        case FieldKind::Object: *static_cast<ObjectRef*>(a) = to_ref(v, resolve); break;
        case FieldKind::ObjectList: {
            auto& list = *static_cast<std::vector<ObjectRef>*>(a);
            // The new value replaces the list; without the clear, a second write would append to
            // the first.
            list.clear();
            for (const auto& e : v) list.push_back(to_ref(e, resolve));
            break;
        }
        case FieldKind::IntList: *static_cast<std::vector<int>*>(a) = v.get<std::vector<int>>(); break;
        case FieldKind::FloatList: *static_cast<std::vector<float>*>(a) = v.get<std::vector<float>>(); break;
        case FieldKind::StringList: *static_cast<std::vector<std::string>*>(a) = v.get<std::vector<std::string>>(); break;
        case FieldKind::Vec3List: {
            auto& list = *static_cast<std::vector<Vec3>*>(a);
            list.clear();
            for (const auto& e : v) list.push_back(to_vec3(e));
            break;
        }
        // The value goes through an int pointer, so an enum member handled here must be stored as
        // an int.
        case FieldKind::Enum:
            for (const auto& [n, val] : f.enum_values)
                if (n == v.get<std::string>()) *static_cast<int*>(a) = val;
            break;
    }
}

namespace {
// A reference that yields no object is written as null, which write_field() reads back as an empty
// reference.
json ref_json(const ObjectRef& r) {
    GameObject* g = r.get();
    return g ? json(g->path()) : json(nullptr);
}
json vec3_json(Vec3 v) { return json::array({v.x, v.y, v.z}); }
}  // namespace


json read_field(const void* a, const FieldInfo& f) {
    switch (f.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(a);
        case FieldKind::Int: return *static_cast<const int*>(a);
        case FieldKind::Float: return *static_cast<const float*>(a);
        case FieldKind::String: return *static_cast<const std::string*>(a);
        case FieldKind::Sprite: return static_cast<const SpriteRef*>(a)->name;
        case FieldKind::Clip: return static_cast<const ClipRef*>(a)->name;
        case FieldKind::Material: return static_cast<const MaterialRef*>(a)->name;
        case FieldKind::Vec2: {
            auto v = *static_cast<const Vec2*>(a);
            return json::array({v.x, v.y});
        }
        case FieldKind::Vec3: return vec3_json(*static_cast<const Vec3*>(a));
        // The result is an array of four numbers, whatever form the color was written in:
        // "#FF0000" comes back as [1, 0, 0, 1].
        case FieldKind::Color: {
            auto c = *static_cast<const Color*>(a);
            return json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Object: return ref_json(*static_cast<const ObjectRef*>(a));
        case FieldKind::ObjectList: {
            // Starting from an explicit array makes an empty list read as []; a default json would
            // read as null.
            json out = json::array();
            for (const auto& r : *static_cast<const std::vector<ObjectRef>*>(a)) out.push_back(ref_json(r));
            return out;
        }
        case FieldKind::IntList: return *static_cast<const std::vector<int>*>(a);
        case FieldKind::FloatList: return *static_cast<const std::vector<float>*>(a);
        case FieldKind::StringList: return *static_cast<const std::vector<std::string>*>(a);
        case FieldKind::Vec3List: {
            json out = json::array();
            for (const auto& v : *static_cast<const std::vector<Vec3>*>(a)) out.push_back(vec3_json(v));
            return out;
        }
        // The first name with this value wins if several share it. A value without a name is
        // returned as its plain number.
        case FieldKind::Enum: {
            const int val = *static_cast<const int*>(a);
            for (const auto& [n, v] : f.enum_values)
                if (v == val) return n;
            return val;
        }
    }
    return nullptr;
}

}  // namespace eng
