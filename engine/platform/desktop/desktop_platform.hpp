#pragma once
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/platform/desktop/desktop_options.hpp"
#include "engine/services/platform.hpp"

namespace eng::ads {
class SimulatedAdsSdk;
}

namespace eng::desktop {

// The desktop stand-in for a device: the simulated ads SDK (from `--ads`, with a lockstep clock
// when headless so runs repeat), placeholder panels where a device's SDK would draw its ads, and
// an internet that `--offline` takes away.
class DesktopPlatform final : public Platform {
public:
    DesktopPlatform(DesktopOptions options, const EngineConfig& config);
    ~DesktopPlatform() override;

    [[nodiscard]] std::unique_ptr<ads::AdsSdk> make_ads_sdk() override;
    void ads_installed(ads::AdsSdk& sdk) override;
    [[nodiscard]] Reachability reachability() const override;
    void add_panels(GameObject& services) override;
    void update(const Time& time) override;

    // The simulated SDK the services use; null when another kind was installed in its place.
    // Asking makes the services' SDK if there is none yet.
    [[nodiscard]] ads::SimulatedAdsSdk* simulated_ads();
    // Puts a simulated SDK with other settings (test latencies) in place of the current one.
    void install_simulated_ads(std::unique_ptr<ads::SimulatedAdsSdk> sdk);

    [[nodiscard]] bool offline() const { return offline_; }
    void set_offline(bool offline);

private:
    DesktopOptions options_;
    std::uint32_t seed_;
    bool lockstep_;
    bool offline_;
    ads::SimulatedAdsSdk* made_ = nullptr;      // made here, not yet in use
    ads::SimulatedAdsSdk* simulated_ = nullptr;  // the services' SDK, when it is a simulated one
};

// Registers the desktop's components and installs a DesktopPlatform with these options.
[[nodiscard]] InstallPlatform install(DesktopOptions options = {});

// The running engine's desktop platform.
[[nodiscard]] DesktopPlatform& platform();
// The same as platform().simulated_ads().
[[nodiscard]] ads::SimulatedAdsSdk* simulated_ads();

}  // namespace eng::desktop
