/*
 * Registers both test panels for reflection once per process: the static's initialiser runs on the
 * first call only.
 */
#include "game/test_scenes/register_test_scenes.hpp"

#include "game/test_scenes/ads_calling_script.hpp"
#include "game/test_scenes/shell_test_panel.hpp"

namespace game {

void register_test_scene_components() {
    static const bool done = [] {
        ShellTestPanel::reflect_class();
        AdsCallingScript::reflect_class();
        return true;
    }();
    (void)done;
}

}  // namespace game
