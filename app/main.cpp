#include <SDL.h>  // on Android, SDL renames main so its Java activity can call it

#include "engine/app/options.hpp"
#include "engine/app/runner.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "game/register_game.hpp"

namespace {

// The desktop stands in for a device: simulated ads and an internet the options can take away.
eng::InstallPlatform desktop_platform(const eng::Options& options) {
    return eng::desktop::install({.ads_mode = options.ads, .offline = options.offline});
}

}  // namespace

int main(int argc, char** argv) {
    return eng::run_app(argc, argv, {game::register_game_components, desktop_platform});
}
