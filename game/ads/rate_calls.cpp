#include "game/ads/rate_calls.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/services/service_host.hpp"

namespace game {

eng::RateShow rate_popup_show_if_due() {
    const eng::RateShow result = eng::services().rate_popup().show_if_due();
    if (result != eng::RateShow::NoSettings)
        eng::find("boxcol").get<eng::BoxCollider>().set_enabled(result == eng::RateShow::Shown);
    return result;
}

void rate_popup_count_custom_event() { eng::services().rate_popup().count_custom_event(); }

}  // namespace game
