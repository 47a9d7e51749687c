#pragma once
#include <memory>
#include <string>

#include "engine/core/component.hpp"

namespace eng {

namespace ads {
class AdsSdk;
}  // namespace ads
class ParentalGate;
class Platform;
class RatePopup;

// The platform services of one run: the ads SDK, internet reachability, the rate prompt and the
// parental gate. They live on a kept object "Services", made on first use, whose other
// components draw the placeholders (ads, prompt, gate) over the game and take their presses.
// The object goes with the engine's world, and with it the SDK's worker thread.
class ServiceHost : public Component {
public:
    ServiceHost();
    ~ServiceHost() override;

    // The SDK in use; by default the platform's own, made on first use.
    [[nodiscard]] ads::AdsSdk& ads();
    // Puts another SDK in (one with test latencies). Every SDK is configured child-directed with
    // a general-audience rating before anything else.
    void install_ads(std::unique_ptr<ads::AdsSdk> sdk);

    // The platform the program installed. Throws std::logic_error when there is none.
    [[nodiscard]] Platform& platform() const;

    [[nodiscard]] RatePopup& rate_popup() { return *rate_popup_; }
    [[nodiscard]] ParentalGate& gate() { return *gate_; }

    // The platform's frame (the simulated SDK's lockstep clock), and play time for the rate prompt.
    void update() override;

    static void reflect_class();

private:
    friend ServiceHost& services();
    void set_up();

    std::unique_ptr<ads::AdsSdk> ads_;
    std::unique_ptr<ParentalGate> gate_;
    std::unique_ptr<RatePopup> rate_popup_;
};

// The running engine's services, made on first use with the platform's panels.
ServiceHost& services();

// The SDK's record as JSON text, for the automation driver's `ads` command, with the parental
// gate's state (open, and its sum and answer, so a scripted run can pass it).
[[nodiscard]] std::string ads_record_json();

}  // namespace eng
