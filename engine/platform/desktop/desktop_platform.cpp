#include "engine/platform/desktop/desktop_platform.hpp"

#include "engine/base/threads.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/desktop/ads_overlay.hpp"
#include "engine/platform/desktop/simulated_ads_sdk.hpp"
#include "engine/services/service_host.hpp"
#include "engine/ui/gate_panel.hpp"
#include "engine/ui/rate_panel.hpp"

namespace eng::desktop {

DesktopPlatform::DesktopPlatform(DesktopOptions options, const EngineConfig& config)
    : options_(std::move(options)), seed_(config.seed), lockstep_(config.headless || options_.lockstep), offline_(options_.offline) {}

DesktopPlatform::~DesktopPlatform() = default;

std::unique_ptr<ads::AdsSdk> DesktopPlatform::make_ads_sdk() {
    ads::SimOptions o;
    if (auto mode = ads::parse_sim_mode(options_.ads_mode)) {
        o.mode = *mode;
    } else {
        error_log("unknown ads mode \"" + options_.ads_mode + "\"; the simulated ads fill");
    }
    o.latency = ads::SimLatency::for_mode(o.mode);
    o.offline = offline_;
    o.seed = seed_;
    // Headless runs must repeat exactly, so the SDK's clock follows the engine's there.
    o.clock = lockstep_ ? ads::SimOptions::Clock::Lockstep : ads::SimOptions::Clock::RealTime;
    o.worker = kWorkerThreads;
    auto sdk = std::make_unique<ads::SimulatedAdsSdk>(o);
    made_ = sdk.get();
    return sdk;
}

void DesktopPlatform::ads_installed(ads::AdsSdk& sdk) {
    // Only an SDK made here (or handed over as simulated) is known to be the simulated kind.
    simulated_ = (made_ && static_cast<ads::AdsSdk*>(made_) == &sdk) ? made_ : nullptr;
    made_ = nullptr;
    if (simulated_) simulated_->set_offline(offline_);
}

Reachability DesktopPlatform::reachability() const {
    return offline_ ? Reachability::NotReachable : Reachability::Reachable;
}

void DesktopPlatform::add_panels(GameObject& services) {
    services.add<ads::AdsOverlay>();
    services.add<RatePanel>();
    services.add<GatePanel>();
}

void DesktopPlatform::update(const Time& time) {
    if (!simulated_) return;
    simulated_->advance_to(time.real_time);
    // A full-screen ad covers the game as a device's ad covers its activity: sounds hold and
    // the game clock stops until it goes. Its own countdown and close run on real time.
    const ads::SimView& v = simulated_->view();
    engine().set_covered(v.interstitial_showing || v.rewarded_showing);
}

ads::SimulatedAdsSdk* DesktopPlatform::simulated_ads() {
    (void)services().ads();
    return simulated_;
}

void DesktopPlatform::install_simulated_ads(std::unique_ptr<ads::SimulatedAdsSdk> sdk) {
    made_ = sdk.get();
    services().install_ads(std::move(sdk));
}

void DesktopPlatform::set_offline(bool offline) {
    offline_ = offline;
    if (simulated_) simulated_->set_offline(offline);
}

InstallPlatform install(DesktopOptions options) {
    return [options = std::move(options)](EngineCore& core) -> Platform& {
        static const bool registered = [] {
            ads::AdsOverlay::reflect_class();
            return true;
        }();
        (void)registered;
        return core.install_as<Platform>(std::make_unique<DesktopPlatform>(options, core.config()), FramePhase::None);
    };
}

DesktopPlatform& platform() { return engine().subsystem<DesktopPlatform>(); }

ads::SimulatedAdsSdk* simulated_ads() { return platform().simulated_ads(); }

}  // namespace eng::desktop
