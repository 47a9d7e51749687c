/*
 * Joins a name, a tag, a transform and a list of components into one node of a tree. The node owns
 * its components, but its links to parent and children are plain pointers that the World sets and
 * clears. Typed lookups go through the components in the order they were attached and pass over
 * those marked for destruction. Adding one builds it here and hands it to the World, which may run
 * its hooks before the call returns.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/errors.hpp"
#include "engine/base/ids.hpp"
#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"

namespace eng {

class World;

// A named node of the scene. Owned by the World; hold an ObjectId across frames, never a pointer.
class GameObject {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    ObjectId id() const { return id_; }
    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool active);
    // A marked object stays in the tree, with its components, until the world flushes its queue of
    // destroyed objects.
    bool marked_for_destruction() const { return doomed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    [[nodiscard]] GameObject* parent() const { return parent_; }
    // Re-parents, keeping the world position, rotation and scale unless told otherwise.
    void set_parent(GameObject* parent, bool keep_world = true);
    std::size_t child_count() const { return children_.size(); }
    GameObject& child(std::size_t index) const;  // hidden children too; throws when out of range
    const std::vector<GameObject*>& children() const { return children_; }
    std::string path() const;                              // "Parent/Child"

    template <typename T> [[nodiscard]] T* try_get() const;
    // For components the caller relies on: throws MissingError with the object's path where
    // try_get would give null.
    template <typename T> T& get() const;
    template <typename T> [[nodiscard]] std::vector<T*> get_all() const;
    template <typename T> [[nodiscard]] T* try_get_in_children() const;  // self first, then shown descendants
    template <typename T> T& add();
    [[nodiscard]] Component* try_get(const std::string& type_name) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls a method registered under `name` on every component that has it.
    void send(std::string_view method, std::optional<int> number = std::nullopt);

private:
    friend class World;
    World& world_;
    // Filled in by World::create just after construction, so the constructor can't use it.
    ObjectId id_{};
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool doomed_ = false;
    bool kept_ = false;
    // The flush walks a dying subtree again until no new object turns up; this flag keeps an
    // object's destroy hooks from running twice.
    bool destroy_hooks_run_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    // Held by pointer so that a component keeps its address when the vector grows; references from
    // get and add depend on that.
    std::vector<std::unique_ptr<Component>> components_;
    // Keeps a reference to this object, which is one reason a GameObject must not be copied.
    Transform transform_{*this};
};

std::string describe_missing_component(const GameObject& obj, const std::type_info& type);
void attach_component(GameObject& obj, std::unique_ptr<Component> component, const std::type_info& type);

template <typename T> T* GameObject::try_get() const {
    for (const auto& c : components_)
        if (!c->marked_for_destruction())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T> T& GameObject::get() const {
    if (T* t = try_get<T>()) return *t;
    throw MissingError(describe_missing_component(*this, typeid(T)));
}

template <typename T> std::vector<T*> GameObject::get_all() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->marked_for_destruction())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T> T* GameObject::try_get_in_children() const {
    if (T* t = try_get<T>()) return t;
    // Depth first, so a match deep under the first child wins over one on the second child. If
    // this object is itself hidden, no child counts as shown and only its own components can
    // match.
    for (GameObject* c : children_)
        if (c->active_in_hierarchy())
            if (T* t = c->try_get_in_children<T>()) return t;
    return nullptr;
}

template <typename T> T& GameObject::add() {
    auto owned = std::make_unique<T>();
    // Taken before the pointer is moved away. The component lives on the heap, so the reference
    // stays good after ownership passes to the object.
    T& ref = *owned;
    attach_component(*this, std::move(owned), typeid(T));
    return ref;
}

template <typename T> T* Component::try_get() const { return object_->try_get<T>(); }
template <typename T> T& Component::get() const { return object_->get<T>(); }

}  // namespace eng
