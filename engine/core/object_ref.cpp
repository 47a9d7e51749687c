/*
 * Resolves a stored id to its object through the global world on every use, and throws when a
 * dereference finds none.
 */
#include "engine/core/object_ref.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace eng {

ObjectRef::ObjectRef(const GameObject& obj) : id(obj.id()) {}

// An unset id gives null without asking the world.
GameObject* ObjectRef::get() const { return id ? world().get(id) : nullptr; }

GameObject& ObjectRef::operator*() const {
    if (GameObject* g = get()) return *g;
    throw MissingError("a referenced object is not set or no longer exists");
}

}  // namespace eng
