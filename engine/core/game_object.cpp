/*
 * Handles what a scene node does beyond plain reads: switching on and off, moving to another
 * parent, finding a component by registered class name and calling methods by name. Changes of
 * shape are passed to the World, which keeps the lists and runs the hooks, while the code here
 * reads the old state first and restores what must stay the same. The error text for the header's
 * throwing lookup is also made here.
 */
#include "engine/core/game_object.hpp"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/base/guard.hpp"
#include "engine/base/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace eng {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}
GameObject::~GameObject() = default;

bool GameObject::active_in_hierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::set_tag(std::string tag) {
    tag_ = std::move(tag);
    world_.structure_changed();
}

void GameObject::set_active(bool active) {
    if (active_ == active) return;
    // Taken before the flag flips, because the world compares it with the new state and runs hooks
    // only if the two differ. Under a hidden parent both are false, so none run.
    const bool was = active_in_hierarchy();
    active_ = active;
    world_.hierarchy_activation_changed(*this, was);
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so an object can't become its own parent either. A
    // cycle would leave the loops up the chain without an end.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("cannot parent \"" + name_ + "\" under its own child");
    // Read before the link changes; afterwards these would be worked out from the new parent.
    const Vec3 pos = transform_.position();
    const Vec3 rot = transform_.euler();
    const Vec3 scale = transform_.lossy_scale();
    world_.link_parent(*this, parent);
    if (keep_world) {
        transform_.set_position(pos);
        transform_.set_euler(rot);
        const Vec3 ps = parent ? parent->transform_.lossy_scale() : Vec3{1, 1, 1};
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. Where the parent's
        // axis is almost zero, the world scale is used undivided.
        auto div = [](float a, float b) { return std::abs(b) < 1e-6f ? a : a / b; };
        transform_.set_local_scale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
}

GameObject& GameObject::child(std::size_t index) const {
    if (index >= children_.size())
        throw MissingError("\"" + name_ + "\" has no child " + std::to_string(index) + " (it has " +
                           std::to_string(children_.size()) + ")");
    return *children_[index];
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component* GameObject::try_get(const std::string& type_name) const {
    for (const auto& c : components_)
        if (!c->marked_for_destruction() && c->class_info() && c->class_info()->is_a(type_name)) return c.get();
    return nullptr;
}

void GameObject::send(std::string_view method, std::optional<int> number) {
    bool found = false;
    // Handlers may add components; walk a snapshot of ids.
    std::vector<ComponentId> ids;
    for (const auto& c : components_)
        if (!c->marked_for_destruction()) ids.push_back(c->id());
    for (ComponentId id : ids) {
        // An earlier handler may have led to a component's removal, so each id is looked up
        // afresh. Components added during the walk are not called.
        Component* c = world_.get(id);
        if (!c || !c->class_info()) continue;
        const MethodInfo* m = c->class_info()->find_method(method);
        if (!m) continue;
        found = true;
        guarded([&] { return callback_site(*c, method); }, [&] {
            Routine r = m->call(*c, number.value_or(0));
            if (r.valid()) c->start_routine(std::move(r), m->name.c_str());
        });
    }
    if (!found) error_log("\"" + name_ + "\" has no method \"" + std::string(method) + "\" to call");
}

std::string describe_missing_component(const GameObject& obj, const std::type_info& type) {
    std::string name;
    if (const ClassInfo* info = registry().find(type)) {
        name = info->name;
    } else {
        int status = 0;
        // The text comes from malloc, so it is copied into `name` and then freed; freeing null
        // does nothing.
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        name = status == 0 && demangled ? demangled : type.name();
        std::free(demangled);
    }
    return "\"" + obj.path() + "\" has no " + name;
}

void attach_component(GameObject& obj, std::unique_ptr<Component> component, const std::type_info& type) {
    obj.world().attach(obj, std::move(component), type);
}

}  // namespace eng
