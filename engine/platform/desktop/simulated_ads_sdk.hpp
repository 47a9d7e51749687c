#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/ads_sdk.hpp"

namespace eng::ads {

// fill: loads succeed; fail: loads fail with a message; slow: loads take seconds; none: no answer ever.
enum class SimMode { Fill, Fail, Slow, None };
[[nodiscard]] std::optional<SimMode> parse_sim_mode(const std::string& text);

// Seconds until the simulated SDK answers.
struct SimLatency {
    double init = 0.1;
    double load_min = 0.2, load_max = 0.5;  // drawn per load from the options' seed
    double event = 0.05;                    // opening, closed, left application
    double offline_failure = 0.1;
    double reward = 5.0;                    // the rewarded countdown
    [[nodiscard]] static SimLatency for_mode(SimMode mode);
};

struct SimOptions {
    SimMode mode = SimMode::Fill;
    bool offline = false;
    SimLatency latency = SimLatency::for_mode(SimMode::Fill);
    std::uint32_t seed = 1;
    // Lockstep: the clock only moves in advance_to(), which returns once the worker has delivered
    // everything due (headless runs and tests stay repeatable). RealTime: the worker keeps wall
    // time and delivers whenever it likes, as a device SDK does.
    enum class Clock { Lockstep, RealTime } clock = Clock::Lockstep;
    // No worker thread (a build without threads): advance_to() delivers what is due, on the
    // calling thread, on either clock.
    bool worker = true;
};

// The answer to one load, for runs that mix fill and fail (see SimulatedAdsSdk::script_loads).
struct SimLoad {
    bool fills = true;
    double seconds = -1;  // latency; below 0 the usual one
};

// What the placeholders show right now (main thread, read under the SDK's lock).
struct SimView {
    bool banner_visible = false;
    std::string banner_unit;
    bool interstitial_showing = false;
    std::string interstitial_unit;
    bool rewarded_showing = false;
    std::string rewarded_unit;
    double rewarded_seconds_left = 0;
    double rewarded_seconds_total = 0;
};

// The desktop stand-in for the ads SDK: keeps what was asked, and answers from its own worker
// thread after a latency. Nothing ever leaves the app.
class SimulatedAdsSdk final : public AdsSdk {
public:
    explicit SimulatedAdsSdk(SimOptions options = {});
    ~SimulatedAdsSdk() override;  // stops the worker; undelivered callbacks are dropped
    SimulatedAdsSdk(const SimulatedAdsSdk&) = delete;
    SimulatedAdsSdk& operator=(const SimulatedAdsSdk&) = delete;

    void set_request_configuration(const RequestConfiguration& config) override;
    void initialize(std::function<void()> on_complete) override;
    void set_pause_app_during_ads(bool pause) override;
    [[nodiscard]] std::unique_ptr<BannerView> create_banner(const std::string& unit, AdSize size,
                                                            AdPosition position) override;
    [[nodiscard]] std::unique_ptr<InterstitialAd> create_interstitial(const std::string& unit) override;
    [[nodiscard]] std::unique_ptr<RewardedAd> create_rewarded(const std::string& unit) override;
    [[nodiscard]] nlohmann::json record() const override;

    // Lockstep clock: moves to `seconds` (never back) and waits until the worker has delivered
    // every callback due by then. Does nothing on the real-time clock, unless there is no
    // worker: then it delivers here whatever is due.
    void advance_to(double seconds);
    [[nodiscard]] double now() const;
    [[nodiscard]] std::size_t pending() const;  // callbacks not yet delivered
    [[nodiscard]] std::thread::id worker_thread() const;

    void set_offline(bool offline);
    [[nodiscard]] bool offline() const;

    // The placeholders' own buttons, and the hooks tests and the driver use for them.
    bool close_interstitial();  // false when none is showing
    bool close_rewarded();      // closes early: no reward
    bool click(AdFormat format);  // a tap on the ad itself: opening / left application, then back
    void fail_next_show(std::string message);  // the next rewarded show fails with this message
    // The next loads of `format` answer these, one each and in order, whatever the mode; then the
    // mode answers again. Offline and an empty unit id still fail. Replaces an unfinished script.
    void script_loads(AdFormat format, std::vector<SimLoad> loads);
    [[nodiscard]] SimView view() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace eng::ads
