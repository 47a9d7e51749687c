#pragma once
#include "engine/services/platform.hpp"

namespace eng::web {

// The browser's platform: the ads stay simulated, as on the desktop (on the calling thread,
// since the page has no worker threads), and the internet is what the browser says it is at
// the start.
// `driven`: the page's driver steps the game, and the ads' clock follows its frames.
[[nodiscard]] InstallPlatform install(bool driven);

}  // namespace eng::web
