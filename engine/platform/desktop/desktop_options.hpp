#pragma once
#include <string>

namespace eng::desktop {

// How the desktop build simulates the device's services (`--ads`, `--offline`).
struct DesktopOptions {
    std::string ads_mode = "fill";  // simulated ads: fill, fail, slow or none
    bool offline = false;           // the internet is unreachable
};

}  // namespace eng::desktop
