#include <SDL.h>

#include "engine/app/options.hpp"
#include "engine/app/runner.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "game/register_game.hpp"
#include "game/test_scenes/register_test_scenes.hpp"

namespace {

eng::InstallPlatform desktop_platform(const eng::Options& options) {
    return eng::desktop::install({.ads_mode = options.ads, .offline = options.offline});
}

void register_with_trial_scenes() {
    game::register_game_components();
    game::register_test_scene_components();
}

}  // namespace

// The game plus the components of the scenes for trying its parts by hand (--scene ShellTest).
int main(int argc, char** argv) {
    return eng::run_app(argc, argv, {register_with_trial_scenes, desktop_platform});
}
