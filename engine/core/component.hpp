#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/ids.hpp"
#include "engine/routine/routine.hpp"

namespace eng {

class GameObject;
class Transform;

// What a component can tell the automation driver about its object (left empty when it does not apply).
struct ObjectFacts {
    std::optional<float> alpha;
    std::optional<int> order;
    std::optional<std::pair<float, float>> size;
    std::optional<bool> playing;
};
class Collider;
class Collider2D;
struct ClassInfo;

// A behaviour attached to a GameObject. Lifecycle, in order: awake (when created), on_enable
// (when it and its object become active), start (before its first update), update (every
// frame), on_disable, on_destroy. Every hook runs inside the engine's error boundary.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& game_object() const { return *object_; }
    Transform& transform() const;
    ComponentId id() const { return id_; }
    const ClassInfo* class_info() const { return info_; }
    std::string_view type_name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const;
    bool started() const { return started_; }
    bool marked_for_destruction() const { return doomed_; }

    template <typename T> [[nodiscard]] T* try_get() const;
    template <typename T> T& get() const;

    // Starts a routine owned by this component; it runs to its first wait at once.
    std::uint64_t start_routine(Routine routine, const char* name = nullptr);

    virtual void describe(ObjectFacts&) const {}

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

    // Pointer: pressed on this object's collider, held (every frame, on or off it), released.
    virtual void on_pointer_down() {}
    virtual void on_pointer_drag() {}
    virtual void on_pointer_up() {}

    // Trigger contacts of 3D colliders, and of 2D colliders (which meet only each other).
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_trigger_enter_2d(Collider2D&) {}
    virtual void on_trigger_stay_2d(Collider2D&) {}
    virtual void on_trigger_exit_2d(Collider2D&) {}

private:
    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    ComponentId id_{};
    const ClassInfo* info_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enable_called_ = false;  // on_enable delivered and on_disable still owed
    bool doomed_ = false;
};

// Names a component's callback in an error line: `Type.callback on "path"`.
[[nodiscard]] std::string callback_site(const Component& c, std::string_view callback);

}  // namespace eng
