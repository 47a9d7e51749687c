#pragma once
#include <string>

#include "engine/core/component.hpp"

namespace game {

// The privacy panel's "read more" button: the page opens in the browser only after a grown-up
// has passed the parental gate, since it leaves the app.
class PrivacyLink : public eng::Component {
public:
    std::string url;

    static void reflect_class();

    void OpenPage();
};

}  // namespace game
