/*
 * Opens the configured page through the parental gate and, from the callback passed along, shows a
 * note object. An empty url is logged and the gate is not opened.
 */
#include "game/frontend/privacy_link.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/services/gated_link.hpp"

namespace game {

void PrivacyLink::reflect_class() {
    eng::registry()
        .add<PrivacyLink>("PrivacyLink")
        .field("url", &PrivacyLink::url)
        .field("cannotOpen", &PrivacyLink::cannotOpen)
        .method("OpenPage", &PrivacyLink::OpenPage);
}

void PrivacyLink::OpenPage() {
    if (url.empty()) {
        eng::error_log("PrivacyLink: no url set");
        return;
    }
    // The note is kept by id and looked up again in the callback, since its scene may have gone by
    // then.
    const eng::ObjectId note = cannotOpen.get() ? cannotOpen.get()->id() : eng::ObjectId{};
    eng::open_url_behind_gate(url, [note] {
        if (eng::GameObject* n = eng::world().get(note)) n->set_active(true);
    });
}

}  // namespace game
