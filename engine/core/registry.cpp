/*
 * Stores the component classes by name and by C++ type, and answers lookups of their fields,
 * statics and methods. The name map owns the ClassInfo records, and the type map points into them.
 * Member lookups search the class itself first and then its bases, so a derived entry hides a base
 * entry of the same name.
 */
#include "engine/core/registry.hpp"

#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"

namespace eng {

const char* to_string(FieldKind kind) {
    // There is no default case, so a compiler can warn about a kind left out; the last return
    // covers values outside the enumeration.
    switch (kind) {
        case FieldKind::Bool: return "a boolean";
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::String: return "a string";
        case FieldKind::Vec2: return "an array of 2 numbers";
        case FieldKind::Vec3: return "an array of 3 numbers";
        case FieldKind::Color: return "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])";
        case FieldKind::Object: return "an object path or null";
        case FieldKind::ObjectList: return "an array of object paths";
        case FieldKind::Sprite: return "a sprite name";
        case FieldKind::Clip: return "a sound name";
        case FieldKind::Material: return "a material name";
        case FieldKind::Enum: return "one of the enumeration's names";
        case FieldKind::IntList: return "an array of integers";
        case FieldKind::FloatList: return "an array of numbers";
        case FieldKind::StringList: return "an array of strings";
        case FieldKind::Vec3List: return "an array of [x, y, z] arrays";
    }
    return "?";
}

const FieldInfo* ClassInfo::find_field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    // Bases are searched depth first in the order they were added: the first base's own ancestors
    // come before the second base.
    for (const ClassInfo* b : bases)
        if (const FieldInfo* f = b->find_field(n)) return f;
    return nullptr;
}

const FieldInfo* ClassInfo::find_static(std::string_view n) const {
    for (const auto& f : statics)
        if (f.name == n) return &f;
    // Gives the base's own entry, so a derived class shares the one static address instead of
    // having its own.
    for (const ClassInfo* b : bases)
        if (const FieldInfo* f = b->find_static(n)) return f;
    return nullptr;
}

const MethodInfo* ClassInfo::find_method(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    for (const ClassInfo* b : bases)
        if (const MethodInfo* m = b->find_method(n)) return m;
    return nullptr;
}

// True for the class's own name and for that of any registered ancestor; a C++ base not added
// through inherits is unknown here.
bool ClassInfo::is_a(std::string_view type_name) const {
    if (name == type_name) return true;
    for (const ClassInfo* b : bases)
        if (b->is_a(type_name)) return true;
    return false;
}

ClassInfo& Registry::insert(std::string name, std::type_index type) {
    // Checked before anything is stored, so a refused name leaves both maps as they were.
    if (by_name_.count(name)) throw std::logic_error("component class registered twice: " + name);
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = type;
    // Each record has its own heap allocation, so this reference, the type map and the base lists
    // stay valid as the map grows.
    ClassInfo& ref = *info;
    by_type_[type] = &ref;
    by_name_.emplace(std::move(name), std::move(info));
    return ref;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(const std::type_info& type) const {
    auto it = by_type_.find(std::type_index(type));
    return it == by_type_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Registry::all() const {
    std::vector<const ClassInfo*> out;
    // The map is sorted, so the classes come out in name order, whatever order they were
    // registered in.
    for (const auto& [n, info] : by_name_) out.push_back(info.get());
    return out;
}

Registry& registry() {
    // Built on the first call, so code that registers classes during static initialisation finds
    // it ready.
    static Registry instance;
    return instance;
}

}  // namespace eng
