#include "game/register_game.hpp"

namespace game {

void register_game_components() {
    static const bool done = [] { return true; }();
    (void)done;
}

}  // namespace game
