#include "game/ads/rate_calls.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/services/service_host.hpp"

namespace game {

namespace {

// By id: the prompt may close after its scene has gone, and then there is nothing to unblock.
void unblock(eng::ObjectId boxcol) {
    if (eng::GameObject* o = eng::world().get(boxcol))
        if (auto* collider = o->try_get<eng::BoxCollider>()) collider->set_enabled(false);
}

}  // namespace

eng::RateShow rate_popup_show_if_due() {
    eng::ObjectId boxcol{};
    if (eng::GameObject* o = eng::try_find("boxcol")) boxcol = o->id();
    const eng::RateShow result = eng::services().rate_popup().show_if_due([boxcol] { unblock(boxcol); });
    if (result != eng::RateShow::NoSettings)
        eng::find("boxcol").get<eng::BoxCollider>().set_enabled(result == eng::RateShow::Shown);
    return result;
}

void rate_popup_count_custom_event() { eng::services().rate_popup().count_custom_event(); }

}  // namespace game
