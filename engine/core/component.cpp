/*
 * Links a component to its object's world and the engine's routines: switching it on or off
 * informs the world, and routines start under its id and its object's id, by which the engine
 * later stops them.
 */
#include "engine/core/component.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace eng {

Transform& Component::transform() const { return object_->transform(); }

std::string_view Component::type_name() const { return info_ ? std::string_view(info_->name) : "Component"; }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Raised even when the object is hidden, since caches such as the one in Camera::main() depend
    // on it; the activation calls below are for active objects only.
    if (object_) object_->world().structure_changed();
    if (!object_ || !object_->active_in_hierarchy()) return;
    if (enabled)
        object_->world().component_became_active(*this);
    else
        object_->world().component_became_inactive(*this);
}

bool Component::is_active_and_enabled() const { return enabled_ && !doomed_ && object_ && object_->active_in_hierarchy(); }

std::uint64_t Component::start_routine(Routine routine, const char* name) {
    if (!object_ || !object_->active_in_hierarchy()) return 0;  // a hidden object runs no routines
    // The name falls back from the argument to the class name, then to "routine".
    return engine().routines().start(id_, object_->id(), std::move(routine), name ? name : info_ ? info_->name.c_str() : "routine");
}


std::string callback_site(const Component& c, std::string_view callback) {
    return std::string(c.type_name()) + "." + std::string(callback) + " on \"" + c.game_object().path() + "\"";
}

}  // namespace eng
