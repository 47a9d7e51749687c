/*
 * Two small components that scene data wires up by name: one sends a named method to an object at
 * start, the other requests a scene.
 */
#include "engine/scene/generic_components.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/scene/scene_manager.hpp"

namespace eng {

void CallOnStart::start() {
    if (method.empty()) return;
    GameObject& receiver = target ? *target : game_object();
    receiver.send(method);
}

void CallOnStart::reflect_class() {
    registry().add<CallOnStart>("CallOnStart").field("target", &CallOnStart::target).field("method", &CallOnStart::method);
}

// This only records the request; the switch itself happens later, in
// SceneManager::apply_pending().
void LoadSceneByName::Load() { scenes().load(scene); }

void LoadSceneByName::reflect_class() {
    registry().add<LoadSceneByName>("LoadSceneByName").field("scene", &LoadSceneByName::scene).method("Load", &LoadSceneByName::Load);
}

}  // namespace eng
