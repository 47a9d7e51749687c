/*
 * Passes registration on to the shell's classes, of which GameManager is plain state and not a
 * component.
 */
#include "game/shell/register_shell.hpp"

#include "game/shell/game_manager.hpp"
#include "game/shell/sound_controller.hpp"
#include "game/shell/touch_button.hpp"

namespace game {

void register_shell_components() {
    GameManager::reflect_class();
    SoundController::reflect_class();
    BgSoundController::reflect_class();
    TouchButton::reflect_class();
}

}  // namespace game
