#include "engine/core/world.hpp"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "engine/base/guard.hpp"
#include "engine/base/log.hpp"
#include "engine/core/registry.hpp"

namespace eng {
namespace {

template <typename F>
void run_hook(Component& c, const char* hook, F&& f) {
    guarded([&] { return callback_site(c, hook); }, f);
}

// Parents come before their children in the list, so walking it backwards reaches children first;
// flush_destroyed relies on that.
void collect_subtree(GameObject& obj, std::vector<GameObject*>& out) {
    out.push_back(&obj);
    for (GameObject* c : obj.children()) collect_subtree(*c, out);
}

}  // namespace

// Names asked for are few and asked for every frame (sounds, marks, the sponge's targets); a miss
// is kept too.
struct World::FoundByName {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, GameObject*, Hash, std::equal_to<>> answers;
    std::uint64_t version = 0;
};

World::World() : found_(std::make_unique<FoundByName>()) {}

World::~World() {
    // Tear down without callbacks: the engine that would receive them is going away.
    on_hidden = nullptr;
    on_object_destroyed = nullptr;
    on_component_destroyed = nullptr;
    roots_.clear();
    owned_.clear();
}

void World::structure_changed() {
    static std::atomic<std::uint64_t> next{1};
    version_ = next.fetch_add(1, std::memory_order_relaxed);
    update_list_stale_ = true;
    start_recheck_ = true;
}

GameObject& World::create(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    ref.id_ = objects_.insert(&ref);
    // owned_ is indexed by the id's slot, so the id must be given first. With 5 entries and a new
    // index of 7 it grows to 8.
    if (owned_.size() <= ref.id_.index) owned_.resize(ref.id_.index + 1);
    owned_[ref.id_.index] = std::move(obj);
    link_parent(ref, parent);
    return ref;
}

// Leaves the old list before joining the new one, so linking to the same parent again moves the
// object to the end of its siblings. A new object has no parent yet, so the erase searches roots_
// and finds nothing.
void World::link_parent(GameObject& obj, GameObject* parent) {
    structure_changed();
    auto& old_list = obj.parent_ ? obj.parent_->children_ : roots_;
    std::erase(old_list, &obj);
    obj.parent_ = parent;
    obj.transform_.parent_changed();
    (parent ? parent->children_ : roots_).push_back(&obj);
    // A child given to a dying parent dies with it, or it would outlive the parent it points at.
    if (parent && parent->doomed_ && !obj.doomed_) mark_doomed(obj);
}

void World::attach(GameObject& obj, std::unique_ptr<Component> c, const std::type_info& type) {
    structure_changed();
    Component& ref = *c;
    ref.object_ = &obj;
    if (!ref.info_) ref.info_ = registry().find(type);
    ref.id_ = components_.insert(&ref);
    obj.components_.push_back(std::move(c));
    // While awakes are deferred a component only gets its id and its place in the object;
    // awake_and_enable_pending does the rest, including queueing its start.
    if (defer_awake_) {
        pending_awake_.push_back(ref.id_);
        return;
    }
    awake(ref);
    // Checked after awake, so a component that disables itself there gets no on_enable.
    if (obj.active_in_hierarchy() && ref.enabled_) component_became_active(ref);
    pending_start_.push_back(ref.id_);
}

void World::awake(Component& c) {
    if (c.awoken_) return;
    // Set before the hook, so a nested call cannot run it a second time.
    c.awoken_ = true;
    run_hook(c, "awake", [&] { c.awake(); });
}

void World::awake_and_enable_pending() {
    std::vector<ComponentId> ids;
    ids.swap(pending_awake_);
    defer_awake_ = false;
    start_recheck_ = true;  // they wait to start once awake
    for (ComponentId id : ids)
        if (Component* c = get(id)) awake(*c);
    for (ComponentId id : ids) {
        Component* c = get(id);
        if (c && !c->doomed_ && c->enabled_ && c->object_->active_in_hierarchy()) component_became_active(*c);
        if (c) pending_start_.push_back(id);
    }
}

// enable_called_ keeps on_enable and on_disable in pairs: neither runs twice in a row, and
// on_disable never comes first. A component that has not awoken is left alone here, as the
// deferred pass enables it after its awake.
void World::component_became_active(Component& c) {
    if (c.enable_called_ || !c.awoken_) return;
    c.enable_called_ = true;
    run_hook(c, "on_enable", [&] { c.on_enable(); });
}

void World::component_became_inactive(Component& c) {
    if (!c.enable_called_) return;
    c.enable_called_ = false;
    run_hook(c, "on_disable", [&] { c.on_disable(); });
}

// was_active is whether the object was shown, ancestors included, before the change. Switching on
// a child of a hidden parent gives false before and false now, so no hook runs.
void World::hierarchy_activation_changed(GameObject& obj, bool was_active) {
    structure_changed();
    std::vector<GameObject*> subtree;
    // Gathered before the hooks, so one that re-parents an object does not disturb the walk.
    collect_subtree(obj, subtree);
    // An object below a hidden child was not active before and does not change now.
    const bool now_active = obj.active_in_hierarchy();
    if (now_active == was_active) return;
    for (GameObject* o : subtree) {
        if (o != &obj && !o->active_in_hierarchy() && now_active) continue;
        if (o != &obj && !now_active) {
            // Hidden before already if any ancestor below `obj` is inactive.
            bool hidden_below = false;
            // The walk starts at the object itself, so its own flag counts too. With A > B > C and
            // B already hidden, hiding A skips both B and C, which had their on_disable earlier.
            for (GameObject* p = o; p != &obj; p = p->parent_)
                if (!p->active_) hidden_below = true;
            if (hidden_below) continue;
        }
        // By index over the count taken now: a hook may add components to this object.
        const std::size_t count = o->components_.size();
        if (now_active) {
            for (std::size_t i = 0; i < count; ++i) {
                Component& c = *o->components_[i];
                if (c.enabled_ && !c.doomed_) component_became_active(c);
            }
        } else {
            // Subsystems hear of the hiding before the object's own components get on_disable.
            if (on_hidden) on_hidden(*o);
            for (std::size_t i = 0; i < count; ++i) component_became_inactive(*o->components_[i]);
        }
    }
}

GameObject* World::try_find(std::string_view name) const {
    if (found_->version != version_) {
        found_->answers.clear();
        found_->version = version_;
    }
    if (auto it = found_->answers.find(name); it != found_->answers.end()) return it->second;
    GameObject* const found = search(name);
    found_->answers.emplace(std::string(name), found);
    return found;
}

GameObject* World::search(std::string_view name) const {
    // Depth-first through shown objects only.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->active_ || o->doomed_) continue;
        if (o->name_ == name) return o;
        stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
    }
    return nullptr;
}

GameObject& World::find(std::string_view name) const {
    if (GameObject* o = try_find(name)) return *o;
    throw MissingError("no shown object named \"" + std::string(name) + "\"");
}

// Each round matches one part against one level: "A/B" looks for A among the roots, then B among
// its children. The first match is final, so with two roots named A only the first one's children
// are searched. An empty part is matched like any name, so "A/" needs a child of A with an empty
// name.
GameObject* World::find_path(std::string_view path) const {
    const std::vector<GameObject*>* level = &roots_;
    GameObject* found = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        found = nullptr;
        for (GameObject* o : *level)
            if (o->name_ == part && !o->doomed_) {
                found = o;
                break;
            }
        if (!found) return nullptr;
        if (slash == std::string_view::npos) break;
        level = &found->children_;
        start = slash + 1;
    }
    return found;
}

std::vector<GameObject*> World::find_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for_each([&](GameObject& o) {
        if (o.tag_ == tag && o.active_in_hierarchy() && !o.doomed_) out.push_back(&o);
    });
    return out;
}

void World::for_each(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        fn(*o);
        // The children are read after fn, so those it adds under this object are visited too. The
        // stack holds plain pointers, so fn must not call flush_destroyed.
        stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
    }
}

void World::keep_across_loads(GameObject& obj) {
    // Only a root survives a load, so a kept child leaves its parent.
    if (obj.parent_) obj.set_parent(nullptr, true);
    obj.kept_ = true;
}

void World::destroy_scene_objects() {
    // Destroying only marks and queues, so roots_ does not change under this loop.
    for (GameObject* r : roots_)
        if (!r->kept_) destroy(*r);
}

void World::destroy(GameObject& obj) {
    if (obj.doomed_) return;
    mark_doomed(obj);
}

void World::mark_doomed(GameObject& obj) {
    // Every object is queued on its own, so one moved out of the subtree before the flush still goes.
    structure_changed();
    obj.doomed_ = true;
    // An object destroyed before its parent is queued twice. That does no harm: the flush looks
    // each id up and skips one already released.
    doomed_objects_.push_back(obj.id_);
    for (auto& c : obj.components_) c->doomed_ = true;
    for (GameObject* c : obj.children_) mark_doomed(*c);
}

void World::destroy(Component& c) {
    // A component of a doomed object is marked as well and is not queued here, since the object's
    // own flush runs its on_destroy.
    if (c.doomed_) return;
    structure_changed();
    c.doomed_ = true;
    doomed_components_.push_back(c.id_);
}

void World::start_pending() {
    // What a waiting component waits for (awake, enabled, shown) comes only with a change of shape.
    if (pending_start_.empty() || !start_recheck_) return;
    start_recheck_ = false;  // a start below that changes the shape sets it again
    std::vector<ComponentId>& ids = start_scratch_;
    ids.clear();
    ids.swap(pending_start_);  // a start may add more; they wait for the next frame
    for (ComponentId id : ids) {
        Component* c = get(id);
        if (!c || c->started_ || c->doomed_) continue;
        if (!c->awoken_ || !c->enabled_ || !c->object_->active_in_hierarchy()) {
            pending_start_.push_back(id);  // starts when it is first shown and enabled
            continue;
        }
        c->started_ = true;
        update_list_stale_ = true;
        run_hook(*c, "start", [&] { c->start(); });
    }
}

void World::collect_updates(const GameObject& o) {
    if (!o.active_) return;
    for (const auto& c : o.components_)
        if (c->started_ && c->enabled_ && !c->doomed_ && (!c->info_ || c->info_->updates)) update_list_.push_back(c->id_);
    for (const GameObject* child : o.children_) collect_updates(*child);
}

void World::update() {
    if (update_list_stale_) {
        update_list_.clear();
        for (const GameObject* root : roots_) collect_updates(*root);
        update_list_stale_ = false;
    }
    const std::uint64_t collected_at = version_;
    // By index: the list is only made again next frame, but a hook may not hold on to it.
    for (std::size_t i = 0; i < update_list_.size(); ++i) {
        Component* c = get(update_list_[i]);
        // Re-checked once an earlier update has changed the shape: it may have hidden or disabled
        // this one. Doomed ones still run this frame, as destruction waits for the end of it.
        if (version_ != collected_at && (!c || !c->enabled_ || !c->object_->active_in_hierarchy())) continue;
        run_hook(*c, "update", [&] { c->update(); });
    }
}

void World::flush_destroyed() {
    // on_destroy may destroy more; loop until nothing is queued.
    if (doomed_components_.empty() && doomed_objects_.empty()) return;
    while (!doomed_components_.empty() || !doomed_objects_.empty()) {
        std::vector<ComponentId> comps;
        // Swapped out first, so what the hooks destroy lands in an empty queue and is taken by the
        // next round of the outer loop.
        comps.swap(doomed_components_);
        for (ComponentId id : comps) {
            Component* c = get(id);
            if (!c) continue;
            component_became_inactive(*c);
            run_hook(*c, "on_destroy", [&] { c->on_destroy(); });
            if (on_component_destroyed) on_component_destroyed(*c);
            // The id goes before the memory: erasing from the list below frees the component, and
            // no look-up may reach it after that.
            components_.release(id);
            auto& list = c->object_->components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }

        std::vector<ObjectId> objs;
        objs.swap(doomed_objects_);
        for (ObjectId id : objs) {
            GameObject* o = get(id);
            if (!o) continue;
            // Hooks may add components or create children under the dying object: walk the subtree
            // again until every object in it has had its hooks, children before their parents.
            std::vector<GameObject*> subtree;
            // If P's on_destroy creates D under P, the first pass runs P, the second only D, and
            // the third runs nothing and ends. That last pass calls no hooks, so its subtree is
            // the complete list to free.
            for (bool ran = true; ran;) {
                ran = false;
                subtree.clear();
                collect_subtree(*o, subtree);
                for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
                    GameObject* g = *it;
                    if (g->destroy_hooks_run_) continue;
                    g->destroy_hooks_run_ = true;
                    g->doomed_ = true;
                    ran = true;
                    // The size is read on each turn, so a component added by a hook of this object
                    // gets its own on_destroy in the same loop.
                    for (std::size_t i = 0; i < g->components_.size(); ++i) {
                        Component& c = *g->components_[i];
                        c.doomed_ = true;
                        component_became_inactive(c);
                        run_hook(c, "on_destroy", [&] { c.on_destroy(); });
                        if (on_component_destroyed) on_component_destroyed(c);
                    }
                    if (on_object_destroyed) on_object_destroyed(g->id_);
                }
            }
            for (GameObject* g : subtree)
                for (auto& c : g->components_) components_.release(c->id_);
            // Takes the object out of its parent's list, which outlives it, but also puts it among
            // the roots; the erase undoes that.
            link_parent(*o, nullptr);
            std::erase(roots_, o);
            for (GameObject* g : subtree) {
                const std::uint32_t index = g->id_.index;
                objects_.release(g->id_);
                // Parents are freed first here. Their child lists are plain pointers, so each
                // child stays alive until its own slot in owned_ is reset.
                g->children_.clear();
                owned_[index].reset();
            }
        }
    }
    structure_changed();
}

World& world();

}  // namespace eng
