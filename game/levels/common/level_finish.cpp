/*
 * Drops the finale flag at scene start, sets it once the last task is done, and takes the player
 * out of the level. The unlock and the exits come from one table row, found by the controller's
 * registered class name. Without a row, nothing is unlocked and the exits do nothing.
 */
#include "game/levels/common/level_finish.hpp"

#include "engine/base/log.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/shell/back_key.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/level_table.hpp"

namespace game::level {

void scene_start(const eng::Component& controller, bool& next) {
    set_camera_aspect();
    next = false;
    back_key_goes_home(controller);
}

void raise_lock(int value) {
    // An equal value is not written again: with 5 stored, 3 and 5 change nothing, while 6 is
    // written.
    if (eng::settings().get(prefs::kLock) < value) eng::settings().set(prefs::kLock, value);
}

void save_progress(std::optional<int> unlocks) {
    if (unlocks) raise_lock(*unlocks);
}

void finish_level(bool& next, std::optional<int> unlocks) {
    save_progress(unlocks);
    next = true;
}

namespace {

const Level* level_named(const std::string& controller) {
    const Level* level = level_table().of_controller(controller);
    if (!level) eng::error_log("no level in levels.json has the controller " + controller);
    return level;
}

const Level* level_of(const eng::Component& controller) {
    // A null class_info() gives no row and no error line, because level_named is never reached.
    return controller.class_info() ? level_named(controller.class_info()->name) : nullptr;
}

}  // namespace

const Level* level_of(const std::type_info& controller) {
    const eng::ClassInfo* info = eng::registry().find(controller);
    return info ? level_named(info->name) : nullptr;
}

// Empty both for a missing row and for a row that unlocks nothing; save_progress leaves "Lock"
// alone in either case.
std::optional<int> unlocks_of(const std::type_info& controller) {
    const Level* level = level_of(controller);
    return level ? level->unlocks : std::nullopt;
}

void go_next(const eng::Component& controller) {
    if (const Level* level = level_of(controller)) level->next.go();
}

void go_home(const eng::Component& controller) {
    if (const Level* level = level_of(controller)) level->home.go();
}

void go_end_home(const eng::Component& controller) {
    if (const Level* level = level_of(controller)) level->end_home.go();
}

}  // namespace game::level
