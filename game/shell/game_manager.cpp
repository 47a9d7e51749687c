/*
 * Holds the state shared between scenes in one instance, made on first use, and registers the
 * addresses of its fields.
 */
#include "game/shell/game_manager.hpp"

#include <memory>

#include "engine/core/registry.hpp"

namespace game {
namespace {
std::unique_ptr<GameManager>& instance_slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
    auto& slot = instance_slot();
    // The constructor is private, so make_unique could not call it.
    if (!slot) slot.reset(new GameManager());
    return *slot;
}

void GameManager::reset_for_new_run() {
    // Assigns over the existing object because reflect_class() has handed out addresses of its
    // fields, which would dangle if the object were replaced.
    if (auto& slot = instance_slot()) *slot = GameManager();
}

void GameManager::reflect_class() {
    GameManager& gm = Instance();
    eng::registry()
        .add<GameManager>("GameManager")
        .static_field("ColorTray", &gm.ColorTray)
        .static_field("b_ExitDialogEnable", &gm.b_ExitDialogEnable);
}

}  // namespace game
