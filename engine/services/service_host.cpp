#include "engine/services/service_host.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/render/renderable.hpp"
#include "engine/services/ads/ads_overlay.hpp"
#include "engine/services/ads/simulated_ads_sdk.hpp"
#include "engine/services/parental_gate/gate_panel.hpp"
#include "engine/services/parental_gate/parental_gate.hpp"
#include "engine/services/rate_popup/rate_panel.hpp"
#include "engine/services/rate_popup/rate_popup.hpp"
#include "engine/services/reachability.hpp"
#include "engine/services/ui/overlay_ui.hpp"

namespace eng {
namespace {
ComponentId g_host{};  // cleared by the host itself as it goes
}

ServiceHost::ServiceHost() = default;

ServiceHost::~ServiceHost() {
    if (g_host == id()) g_host = {};
}

void ServiceHost::reflect_class() {
    Renderable::reflect_class();
    registry().add<ServiceHost>("ServiceHost");
    registry().add<ui::TapTarget>("TapTarget");
    ads::AdsOverlay::reflect_class();
    RatePanel::reflect_class();
    GatePanel::reflect_class();
    RatePopupSettings::reflect_class();
}

void ServiceHost::set_up() {
    const EngineConfig& config = engine().config();
    offline_ = config.offline;
    gate_ = std::make_unique<ParentalGate>(config.seed);
    rate_popup_ = std::make_unique<RatePopup>(engine().settings(), *gate_);
    rate_popup_->begin_session();
}

ads::AdsSdk& ServiceHost::ads() {
    if (!ads_) {
        const EngineConfig& config = engine().config();
        ads::SimOptions o;
        if (auto mode = ads::parse_sim_mode(config.ads_mode)) {
            o.mode = *mode;
        } else {
            error_log("unknown ads mode \"" + config.ads_mode + "\"; the simulated ads fill");
        }
        o.latency = ads::SimLatency::for_mode(o.mode);
        o.offline = offline_;
        o.seed = config.seed;
        // Headless runs must repeat exactly, so the SDK's clock follows the engine's there.
        o.clock = config.headless ? ads::SimOptions::Clock::Lockstep : ads::SimOptions::Clock::RealTime;
        install_ads(std::make_unique<ads::SimulatedAdsSdk>(o));
    }
    return *ads_;
}

ads::SimulatedAdsSdk* ServiceHost::simulated_ads() {
    (void)ads();
    return simulated_;
}

void ServiceHost::install_ads(std::unique_ptr<ads::AdsSdk> sdk) {
    sdk->set_request_configuration({.child_directed = true, .max_ad_content_rating = "G"});
    simulated_ = dynamic_cast<ads::SimulatedAdsSdk*>(sdk.get());
    if (simulated_) simulated_->set_offline(offline_);
    ads_ = std::move(sdk);
}

void ServiceHost::set_offline(bool offline) {
    offline_ = offline;
    if (simulated_) simulated_->set_offline(offline);
}

void ServiceHost::update() {
    if (simulated_) simulated_->advance_to(engine().time().real_time);
    rate_popup_->add_play_time(engine().time().delta);
}

ServiceHost& services() {
    if (auto* host = world().get_as<ServiceHost>(g_host)) return *host;
    GameObject& obj = world().create("Services");
    world().keep_across_loads(obj);
    ServiceHost& host = obj.add<ServiceHost>();
    g_host = host.id();
    host.set_up();
    obj.add<ads::AdsOverlay>();
    obj.add<RatePanel>();
    obj.add<GatePanel>();
    return host;
}

std::string ads_record_json() { return services().ads().record().dump(); }

Reachability internet_reachability() {
    return services().offline() ? Reachability::NotReachable : Reachability::ViaLocalAreaNetwork;
}

}  // namespace eng
