#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ids.hpp"
#include "engine/core/game_object.hpp"

namespace eng {

// Owns every GameObject and runs their lifecycle. Additions take effect at once; destruction is
// queued and flushed at the end of the frame, children before parents.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject& create(std::string name, GameObject* parent = nullptr);
    void destroy(GameObject& obj);
    void destroy(Component& component);

    [[nodiscard]] GameObject* get(ObjectId id) const { return objects_.get(id); }
    [[nodiscard]] Component* get(ComponentId id) const { return components_.get(id); }
    template <typename T> [[nodiscard]] T* get_as(ComponentId id) const { return dynamic_cast<T*>(get(id)); }

    // Look-up by exact name: shown objects only, never one marked for destruction.
    [[nodiscard]] GameObject* try_find(std::string_view name) const;
    GameObject& find(std::string_view name) const;  // throws MissingError
    // Walks a "A/B/C" path by child names from the roots; sees hidden objects.
    [[nodiscard]] GameObject* find_path(std::string_view path) const;
    [[nodiscard]] std::vector<GameObject*> find_with_tag(std::string_view tag) const;  // shown objects

    const std::vector<GameObject*>& roots() const { return roots_; }
    void for_each(const std::function<void(GameObject&)>& fn) const;  // depth-first, hidden too

    void keep_across_loads(GameObject& obj);
    void destroy_scene_objects();  // everything but the kept objects

    // Frame phases.
    void start_pending();
    void update();
    void flush_destroyed();

    // Scene loading builds objects first, then wakes them all at once.
    void set_deferred_awake(bool deferred) { defer_awake_ = deferred; }
    void awake_and_enable_pending();

    // Hooks for the subsystems that hold state per object.
    std::function<void(GameObject&)> on_hidden;
    std::function<void(ObjectId)> on_object_destroyed;
    std::function<void(Component&)> on_component_destroyed;


    // Changes whenever an object or component appears, goes, is shown, hidden, enabled, disabled,
    // re-parented or re-tagged (names never change): what a look-up may cache its answer against.
    // Values are unique across every world of the process, so a cache never mistakes a new world
    // for an old one.
    [[nodiscard]] std::uint64_t structure_version() const { return version_; }

private:
    friend class GameObject;
    friend class Component;
    friend void attach_component(GameObject&, std::unique_ptr<Component>, const std::type_info&);
    void attach(GameObject& obj, std::unique_ptr<Component> c, const std::type_info& type);
    void component_became_active(Component& c);
    void component_became_inactive(Component& c);
    void hierarchy_activation_changed(GameObject& obj, bool was_active);
    void link_parent(GameObject& obj, GameObject* parent);
    void mark_doomed(GameObject& obj);
    void awake(Component& c);
    void structure_changed();

    SlotTable<ObjectTag, GameObject> objects_;
    SlotTable<ComponentTag, Component> components_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
    std::vector<ComponentId> pending_start_;
    std::vector<ComponentId> pending_awake_;
    std::vector<ObjectId> doomed_objects_;
    std::vector<ComponentId> doomed_components_;
    [[nodiscard]] GameObject* search(std::string_view name) const;  // try_find, uncached
    void collect_updates(const GameObject& o);
    // What to update is collected again only after the world changed shape or a component
    // started; components waiting to start are looked at again only after a change of shape.
    std::vector<ComponentId> update_list_;
    std::vector<ComponentId> start_scratch_;  // reused every frame
    bool update_list_stale_ = true;
    bool start_recheck_ = true;
    bool defer_awake_ = false;
    std::uint64_t version_ = 0;
    struct FoundByName;  // try_find's answers, until the shape changes
    std::unique_ptr<FoundByName> found_;
};

World& world();  // the running engine's world

}  // namespace eng
