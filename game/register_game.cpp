/*
 * Runs the registration functions of the game's parts behind a function-local static, so the first
 * call does the work and later calls return at once.
 */
#include "game/register_game.hpp"

#include "game/ads/register_ads.hpp"
#include "game/effects/register_effects.hpp"
#include "game/frontend/register_frontend.hpp"
#include "game/levels/cleaning/register_cleaning.hpp"
#include "game/levels/common/register_level_common.hpp"
#include "game/levels/decoration/register_decoration.hpp"
#include "game/levels/delivery/register_delivery.hpp"
#include "game/levels/lawn/register_lawn.hpp"
#include "game/levels/repair/register_repair.hpp"
#include "game/shell/app_constants.hpp"
#include "game/shell/register_shell.hpp"

namespace game {

void register_game_components() {
    // The lambda runs while the static is initialised, which C++ does once even if threads arrive
    // together. If a registration throws, the static stays uninitialised and the next call starts
    // again from AppConstants.
    static const bool done = [] {
        AppConstants::reflect_class();
        TimeHandler::reflect_class();
        register_ads_components();
        register_shell_components();
        register_effects_components();
        register_frontend_components();
        register_level_common_components();
        register_lawn_components();
        register_repair_components();
        register_decoration_components();
        register_delivery_components();
        register_cleaning_components();
        return true;
    }();
    (void)done;
}

}  // namespace game
