#include "game/frontend/privacy_link.hpp"

#include "engine/core/log.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/services/parental_gate/gated_link.hpp"

namespace game {

void PrivacyLink::reflect_class() {
    eng::registry().add<PrivacyLink>("PrivacyLink").field("url", &PrivacyLink::url).method("OpenPage", &PrivacyLink::OpenPage);
}

void PrivacyLink::OpenPage() {
    if (url.empty()) {
        eng::error_log("PrivacyLink: no url set");
        return;
    }
    eng::open_url_behind_gate(url);
}

}  // namespace game
