/*
 * Calls the static reflect_class of seven component classes one after another, the shell's exit
 * dialog first; a component added to these scenes needs its own call here to be registered with
 * them.
 */
#include "game/frontend/register_frontend.hpp"

#include "game/frontend/game_select.hpp"
#include "game/frontend/loading_sceen.hpp"
#include "game/frontend/logo.hpp"
#include "game/frontend/mainmenu.hpp"
#include "game/frontend/parents_corner.hpp"
#include "game/frontend/privacy_link.hpp"
#include "game/shell/exit_dialog.hpp"

namespace game {

void register_frontend_components() {
    ExitDialog::reflect_class();
    loadingSceen::reflect_class();
    mainmenu::reflect_class();
    Logo::reflect_class();
    GameSelect::reflect_class();
    PrivacyLink::reflect_class();
    ParentsCorner::reflect_class();
}

}  // namespace game
