#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace game {

// The privacy panel's "read more" button: the page opens in the browser only after a grown-up
// has passed the parental gate, since it leaves the app. When the system cannot open it,
// `cannotOpen` (a note with the address) is shown instead of nothing happening.
class PrivacyLink : public eng::Component {
public:
    std::string url;
    eng::ObjectRef cannotOpen;

    static void reflect_class();

    void OpenPage();
};

}  // namespace game
