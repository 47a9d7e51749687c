#pragma once
#include <string>

#include "engine/base/ids.hpp"

namespace eng {

class GameObject;

// A scene-file reference to an object. Resolves through the world each time, so an object
// destroyed since reads as empty; `->` on an empty reference throws MissingError.
struct ObjectRef {
    ObjectId id{};

    ObjectRef() = default;
    explicit ObjectRef(ObjectId i) : id(i) {}
    ObjectRef(const GameObject& obj);  // NOLINT: a reference is made from an object freely

    [[nodiscard]] GameObject* get() const;
    GameObject& operator*() const;
    GameObject* operator->() const { return &**this; }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return id == o.id; }
};

// Named assets; the render and audio layers load and cache what they name.
template <typename Tag>
struct AssetRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const AssetRef&) const = default;
};
struct SpriteTag;
struct ClipTag;
struct MaterialTag;
using SpriteRef = AssetRef<SpriteTag>;
using ClipRef = AssetRef<ClipTag>;
using MaterialRef = AssetRef<MaterialTag>;

}  // namespace eng
