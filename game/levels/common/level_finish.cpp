#include "game/levels/common/level_finish.hpp"

#include "engine/core/engine.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/shell/back_key.hpp"
#include "game/shell/game_manager.hpp"

namespace game::level {

void scene_start(const eng::Component& controller, bool& next) {
    set_camera_aspect();
    next = false;
    back_key_goes_home(controller);
}

void raise_lock(int value) {
    if (eng::settings().get(prefs::kLock) < value) eng::settings().set(prefs::kLock, value);
}

void save_progress(std::optional<int> unlocks) {
    if (unlocks) raise_lock(*unlocks);
}

void finish_level(bool& next, std::optional<int> unlocks) {
    save_progress(unlocks);
    next = true;
}

}  // namespace game::level
