#include "game/frontend/privacy_link.hpp"

#include "engine/base/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/services/gated_link.hpp"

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
