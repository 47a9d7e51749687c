#pragma once
#include <string>

namespace eng {
class EngineCore;
}

namespace eng::web {

// What the page adds around the game: the browser's back as the game's back key (the page is
// not left), a pause while the tab is hidden, and at the first touch sound, full screen and the
// landscape lock where the browser allows them. The engine must outlive the page's hooks: they
// are set once, for the life of the page.
void hook_page(EngineCore& engine);

// True when the page's address has `?name` (or `&name`) in its query.
[[nodiscard]] bool page_has_query(const std::string& name);

}  // namespace eng::web
