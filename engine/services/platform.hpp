#pragma once
#include <functional>
#include <memory>

#include "engine/core/subsystem.hpp"
#include "engine/services/reachability.hpp"

namespace eng {

class EngineCore;
class GameObject;
struct Time;
namespace ads {
class AdsSdk;
}

// What a platform supplies to the services: its ads SDK, how the device reaches the internet,
// and the panels drawn over the game. The program's composition root installs one; the desktop
// build's lives in engine/platform/desktop, and a device port is a sibling folder.
class Platform : public Subsystem {
public:
    // The SDK the services start with, made the first time the game asks for ads.
    [[nodiscard]] virtual std::unique_ptr<ads::AdsSdk> make_ads_sdk() = 0;
    // The services now use `sdk`: the platform's own, or one put in its place.
    virtual void ads_installed(ads::AdsSdk& sdk) = 0;
    [[nodiscard]] virtual Reachability reachability() const = 0;
    // Once, on the kept "Services" object: the panels of the gate, the rate prompt and, where
    // the SDK draws nothing itself, the ads.
    virtual void add_panels(GameObject& services) = 0;
    // Every frame, from the services' update.
    virtual void update(const Time&) {}
};

// How a program puts its platform in an engine: registers the platform's own component classes
// and installs it under `Platform` (and its own type). The program's `main` chooses one.
using InstallPlatform = std::function<Platform&(EngineCore&)>;

}  // namespace eng
