#pragma once
#include <memory>
#include <string>

#include "engine/core/component.hpp"

namespace eng {

namespace ads {
class AdsSdk;
class SimulatedAdsSdk;
}  // namespace ads
class ParentalGate;
class RatePopup;

// The platform services of one run: the ads SDK, internet reachability, the rate prompt and the
// parental gate. They live on a kept object "Services", made on first use, whose other
// components draw the placeholders (ads, prompt, gate) over the game and take their presses.
// The object goes with the engine's world, and with it the SDK's worker thread.
class ServiceHost : public Component {
public:
    ServiceHost();
    ~ServiceHost() override;

    // The SDK in use; by default the simulated one, set up from the engine's config (ads mode,
    // offline, lockstep clock when headless, seed).
    [[nodiscard]] ads::AdsSdk& ads();
    // The simulated SDK, or null when a platform bridge was installed.
    [[nodiscard]] ads::SimulatedAdsSdk* simulated_ads();
    // Puts another SDK in (a platform bridge, or a simulated one with test latencies). Every SDK
    // is configured child-directed with a general-audience rating before anything else.
    void install_ads(std::unique_ptr<ads::AdsSdk> sdk);

    [[nodiscard]] bool offline() const { return offline_; }
    void set_offline(bool offline);

    [[nodiscard]] RatePopup& rate_popup() { return *rate_popup_; }
    [[nodiscard]] ParentalGate& gate() { return *gate_; }

    // Moves the simulated SDK's lockstep clock to this frame's real time (it waits until the SDK's
    // worker has delivered what is due), and counts play time for the rate prompt.
    void update() override;

    static void reflect_class();

private:
    friend ServiceHost& services();
    void set_up();

    std::unique_ptr<ads::AdsSdk> ads_;
    ads::SimulatedAdsSdk* simulated_ = nullptr;
    bool offline_ = false;
    std::unique_ptr<ParentalGate> gate_;
    std::unique_ptr<RatePopup> rate_popup_;
};

// The running engine's services, made on first use.
ServiceHost& services();

// The SDK's record as JSON text, for the automation driver's `ads` command.
[[nodiscard]] std::string ads_record_json();

}  // namespace eng
