/*
 * Keeps one host object alive across scene loads and hangs the gate, the rate prompt and the ads
 * SDK on it. The first services() call builds it, so a Platform must be installed by then; the SDK
 * waits until ads() is first called. Each update passes the frame's time to the platform and the
 * rate prompt.
 */
#include "engine/services/service_host.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/services/ads_sdk.hpp"
#include "engine/services/parental_gate.hpp"
#include "engine/services/platform.hpp"
#include "engine/services/rate_popup.hpp"
#include "engine/services/reachability.hpp"

namespace eng {
namespace {
ComponentId g_host{};  // cleared by the host itself as it goes
}

ServiceHost::ServiceHost() = default;

ServiceHost::~ServiceHost() {
    // Compared first, so a host that is not the registered one leaves the current id alone.
    if (g_host == id()) g_host = {};
    // Its ads go with it, and so does whatever of theirs covered the game.
    if (EngineCore* e = EngineCore::current()) e->set_covered(false);
}

void ServiceHost::reflect_class() {
    registry().add<ServiceHost>("ServiceHost");
    RatePopupSettings::reflect_class();
}

void ServiceHost::set_up() {
    const EngineConfig& config = engine().config();
    gate_ = std::make_unique<ParentalGate>(config.gate_seed.value_or(config.seed));
    // The prompt keeps a reference to the gate, so the gate has to exist first.
    rate_popup_ = std::make_unique<RatePopup>(engine().settings(), *gate_);
    rate_popup_->begin_session();
}

Platform& ServiceHost::platform() const { return engine().subsystem<Platform>(); }

ads::AdsSdk& ServiceHost::ads() {
    if (!ads_) install_ads(platform().make_ads_sdk());
    return *ads_;
}

void ServiceHost::install_ads(std::unique_ptr<ads::AdsSdk> sdk) {
    // The child settings are applied before the platform or the game can reach the SDK, so no
    // request goes out without them. `sdk` must not be null.
    sdk->set_request_configuration({.child_directed = true, .max_ad_content_rating = "G"});
    platform().ads_installed(*sdk);
    ads_ = std::move(sdk);
}

void ServiceHost::update() {
    platform().update(engine().time());
    rate_popup_->add_play_time(engine().time().delta);
}

ServiceHost& services() {
    if (auto* host = world().get_as<ServiceHost>(g_host)) return *host;
    Platform& platform = engine().subsystem<Platform>();
    GameObject& obj = world().create("Services");
    world().keep_across_loads(obj);
    ServiceHost& host = obj.add<ServiceHost>();
    // Stored before set_up() and add_panels(), so a services() call made from either finds this
    // host instead of creating a second one.
    g_host = host.id();
    host.set_up();
    platform.add_panels(obj);
    return host;
}

std::string ads_record_json() {
    nlohmann::json record = services().ads().record();
    // The gate as a test sees it; the driver is never there for a child.
    const ParentalGate& gate = services().gate();
    // Before the first open() the gate holds its initial question, 7 and 5, so "answer" is 12
    // although "open" is false.
    record["gate"] = {{"open", gate.is_open()}, {"refusing", gate.refusing()},
                      {"sum", gate.question().words()}, {"answer", gate.question().answer()}};
    return record.dump();
}

Reachability internet_reachability() { return services().platform().reachability(); }

}  // namespace eng
