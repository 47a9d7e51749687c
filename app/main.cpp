#include <SDL.h>  // on Android, SDL renames main so its Java activity can call it

#include "engine/app/runner.hpp"
#include "game/register_game.hpp"

int main(int argc, char** argv) { return eng::run_app(argc, argv, game::register_game_components); }
