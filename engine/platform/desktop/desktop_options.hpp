#pragma once
#include <string>

namespace eng::desktop {

// How the desktop build simulates the device's services (`--ads`, `--offline`).
struct DesktopOptions {
    std::string ads_mode = "fill";  // simulated ads: fill, fail, slow or none
    bool offline = false;           // the internet is unreachable
    // The SDK's clock follows the engine's, as headless, though there is a window (a page
    // stepped by its driver), so runs repeat.
    bool lockstep = false;
};

}  // namespace eng::desktop
