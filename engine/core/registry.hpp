/*
 * Describes component classes as data, so that code holding only a name can create a component,
 * reach its fields and call its methods. Registry::add makes the ClassInfo for a type and returns
 * a ClassBuilder, whose chained calls append fields, methods and bases to that same record. Member
 * pointers are wrapped in functions that take a plain Component, which hides the concrete type
 * from the reader. A base has to be registered before a class that inherits from it.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/routine/routine.hpp"

namespace eng {

// Tells the reader of a field what type lies behind its untyped address, so the kind and the
// member's real type must agree.
enum class FieldKind {
    Bool, Int, Float, String, Vec2, Vec3, Color, Object, ObjectList, Sprite, Clip, Material, Enum,
    IntList, FloatList, StringList, Vec3List
};
const char* to_string(FieldKind kind);

// Left without a definition on purpose: registering a field of a type not listed below fails to
// compile. Enums go through enum_field instead.
template <typename M> struct FieldKindOf;
template <> struct FieldKindOf<bool> { static constexpr FieldKind value = FieldKind::Bool; };
template <> struct FieldKindOf<int> { static constexpr FieldKind value = FieldKind::Int; };
template <> struct FieldKindOf<float> { static constexpr FieldKind value = FieldKind::Float; };
template <> struct FieldKindOf<std::string> { static constexpr FieldKind value = FieldKind::String; };
template <> struct FieldKindOf<Vec2> { static constexpr FieldKind value = FieldKind::Vec2; };
template <> struct FieldKindOf<Vec3> { static constexpr FieldKind value = FieldKind::Vec3; };
template <> struct FieldKindOf<Color> { static constexpr FieldKind value = FieldKind::Color; };
template <> struct FieldKindOf<ObjectRef> { static constexpr FieldKind value = FieldKind::Object; };
template <> struct FieldKindOf<std::vector<ObjectRef>> { static constexpr FieldKind value = FieldKind::ObjectList; };
// Sprite, clip and material references all hold just a name; their tag makes them separate types,
// so each can have its own kind here.
template <> struct FieldKindOf<SpriteRef> { static constexpr FieldKind value = FieldKind::Sprite; };
template <> struct FieldKindOf<ClipRef> { static constexpr FieldKind value = FieldKind::Clip; };
template <> struct FieldKindOf<MaterialRef> { static constexpr FieldKind value = FieldKind::Material; };
template <> struct FieldKindOf<std::vector<int>> { static constexpr FieldKind value = FieldKind::IntList; };
template <> struct FieldKindOf<std::vector<float>> { static constexpr FieldKind value = FieldKind::FloatList; };
template <> struct FieldKindOf<std::vector<std::string>> { static constexpr FieldKind value = FieldKind::StringList; };
template <> struct FieldKindOf<std::vector<Vec3>> { static constexpr FieldKind value = FieldKind::Vec3List; };

using EnumValues = std::vector<std::pair<std::string, int>>;

// An instance field fills `address` and leaves `static_address` null; a class-wide field does the
// reverse. `enum_values` is filled for the Enum kind alone.
struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::function<void*(Component&)> address;  // instance fields
    void* static_address = nullptr;            // class-wide fields
    EnumValues enum_values;
};

// One call shape serves all four method signatures. The int is always passed, and a method with
// `takes_int` false ignores it.
struct MethodInfo {
    std::string name;
    bool takes_int = false;
    bool is_routine = false;
    std::function<Routine(Component&, int)> call;  // a plain method gives an empty Routine
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Also empty for a class without a default constructor, so test it before calling.
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract bases
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> statics;
    std::vector<MethodInfo> methods;
    // Points at the base's own record rather than a copy, so that record must stay in place.
    std::vector<const ClassInfo*> bases;
    // False when the class keeps Component's empty update: the frame need not call it.
    bool updates = true;

    [[nodiscard]] const FieldInfo* find_field(std::string_view n) const;
    [[nodiscard]] const FieldInfo* find_static(std::string_view n) const;
    [[nodiscard]] const MethodInfo* find_method(std::string_view n) const;
    bool is_a(std::string_view type_name) const;
};

template <typename T> class ClassBuilder;

// Every component class the scenes can name, with its fields and by-name methods.
class Registry {
public:
    template <typename T> ClassBuilder<T> add(std::string name);
    [[nodiscard]] const ClassInfo* find(std::string_view name) const;
    [[nodiscard]] const ClassInfo* find(const std::type_info& type) const;
    std::vector<const ClassInfo*> all() const;

private:
    ClassInfo& insert(std::string name, std::type_index type);
    // std::less<> allows a lookup by string_view without building a string. The records sit behind
    // unique_ptr, so their addresses hold as the map grows.
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> by_name_;
    // A second index over the same records, which by_name_ owns.
    std::map<std::type_index, ClassInfo*> by_type_;
};

Registry& registry();

// Writes straight into the registered ClassInfo through a reference, so there is no closing step:
// each call takes effect at once and returns the builder for chaining.
template <typename T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <typename M, typename C>
    ClassBuilder& field(std::string name, M C::*member) {
        // C is the class that declares the member, which may be a base of T: naming an inherited
        // member through T still gives a pointer to a member of that base.
        static_assert(std::is_base_of_v<C, T>);
        // The function turns a Component into its field's address with an unchecked static_cast,
        // so it must be given only components that really are a T.
        info_.fields.push_back({std::move(name), FieldKindOf<M>::value,
                                [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }, nullptr, {}});
        return *this;
    }
    template <typename E, typename C>
    ClassBuilder& enum_field(std::string name, E C::*member, std::vector<std::pair<std::string, E>> values) {
        // Values are listed as int and the field is handed out as a bare address, so the enum must
        // be as wide as an int. One stored in a single byte is refused here.
        static_assert(std::is_enum_v<E> && sizeof(E) == sizeof(int));
        EnumValues ev;
        for (auto& [n, v] : values) ev.emplace_back(n, static_cast<int>(v));
        info_.fields.push_back({std::move(name), FieldKind::Enum,
                                [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }, nullptr,
                                std::move(ev)});
        return *this;
    }
    template <typename M>
    ClassBuilder& static_field(std::string name, M* address) {
        // The address is kept as it is, so the variable must live as long as the registry, as a
        // static member does.
        info_.statics.push_back({std::move(name), FieldKindOf<M>::value, {}, address, {}});
        return *this;
    }
    template <typename C> ClassBuilder& method(std::string name, void (C::*fn)()) {
        info_.methods.push_back({std::move(name), false, false, [fn](Component& c, int) {
                                     (static_cast<T&>(c).*fn)();
                                     return Routine{};
                                 }});
        return *this;
    }
    template <typename C> ClassBuilder& method(std::string name, void (C::*fn)(int)) {
        info_.methods.push_back({std::move(name), true, false, [fn](Component& c, int n) {
                                     (static_cast<T&>(c).*fn)(n);
                                     return Routine{};
                                 }});
        return *this;
    }
    // The Routine is only returned here; the caller has to start it, as GameObject::send does.
    template <typename C> ClassBuilder& method(std::string name, Routine (C::*fn)()) {
        info_.methods.push_back(
            {std::move(name), false, true, [fn](Component& c, int) { return (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <typename C> ClassBuilder& method(std::string name, Routine (C::*fn)(int)) {
        info_.methods.push_back(
            {std::move(name), true, true, [fn](Component& c, int n) { return (static_cast<T&>(c).*fn)(n); }});
        return *this;
    }
    // Fields and methods of a registered base class are reachable on this class too.
    template <typename B> ClassBuilder& inherits() {
        static_assert(std::is_base_of_v<B, T>);
        const ClassInfo* base = registry().find(typeid(B));
        // Registration order matters because the base's record is linked at once; a missing one
        // stops with an exception instead of losing the inherited fields.
        if (!base) throw std::logic_error("register the base of " + info_.name + " first");
        info_.bases.push_back(base);
        return *this;
    }

private:
    ClassInfo& info_;
};

template <typename T> ClassBuilder<T> Registry::add(std::string name) {
    ClassInfo& info = insert(std::move(name), typeid(T));
    // The check is made at compile time, since make_unique<T> would not even compile for an
    // abstract class.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    // An inherited member keeps the type of the class that declares it. If neither T nor a base
    // between overrides update, the type is void (Component::*)() and `updates` becomes false; an
    // override in either place gives another type, and it stays true.
    if constexpr (requires { &T::update; })  // a class whose update is not public keeps true
        info.updates = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    return ClassBuilder<T>(info);
}

}  // namespace eng
