#include "game/register_game.hpp"

#include "game/shell/app_constants.hpp"

namespace game {

void register_game_components() {
    static const bool done = [] {
        AppConstants::reflect_class();
        TimeHandler::reflect_class();
        return true;
    }();
    (void)done;
}

}  // namespace game
