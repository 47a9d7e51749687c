/*
 * Registers two component classes by name; TimeHandler also exposes its three time values as
 * fields, while AppConstants has only constants and exposes none.
 */
#include "game/shell/app_constants.hpp"

#include "engine/core/registry.hpp"

namespace game {

void AppConstants::reflect_class() { eng::registry().add<AppConstants>("AppConstants"); }

void TimeHandler::reflect_class() {
    eng::registry()
        .add<TimeHandler>("TimeHandler")
        .field("f_Seconds", &TimeHandler::f_Seconds)
        .field("f_Munites", &TimeHandler::f_Munites)
        .field("f_Miliseconds", &TimeHandler::f_Miliseconds);
}

}  // namespace game
