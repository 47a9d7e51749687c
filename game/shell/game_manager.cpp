#include "game/shell/game_manager.hpp"

#include <memory>

namespace game {
namespace {
std::unique_ptr<GameManager>& instance_slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
    auto& slot = instance_slot();
    if (!slot) slot.reset(new GameManager());
    return *slot;
}

void GameManager::reset_for_new_run() { instance_slot().reset(); }

}  // namespace game
