#pragma once
// The simulated ads SDK's core: the ads it has made, the queue of what is to happen to them and
// when, the worker thread that makes it happen, and the clock it keeps (lockstep or wall time).
// Shared by the SDK and the handles it gives out (simulated_ads_sdk.cpp); nothing else needs it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/desktop/simulated_ads_sdk.hpp"

namespace eng::ads {
namespace sim {

// Binds the message now, so the call made outside the lock needs nothing of the ad.
std::function<void()> with_message(const std::function<void(const std::string&)>& fn, std::string message);

enum class Status { Idle, Loading, Loaded, Failed, Showing, Closed, Destroyed };
enum class Visibility { Unset, Shown, Hidden };

// One ad object of the SDK; shared by its handle and its pending callbacks, guarded by Core::m.
struct AdState {
    AdFormat format;
    std::string unit;
    Status status = Status::Idle;
    Visibility visibility = Visibility::Unset;  // banners only
    std::uint64_t generation = 0;               // bumps on load, destroy and close: stale callbacks drop
    double shown_at = 0;
    AdListener listener;
    RewardedListener rewarded;
};

// What the record says of an ad: "none", "loading", "shown", ...
const char* banner_state(const AdState& s);
const char* ad_state(const AdState& s);

// Runs under the lock, changes the ad's state, and hands back the listener call to make after it.
using Happening = std::function<std::function<void()>()>;

}  // namespace sim

struct SimulatedAdsSdk::Core {
    explicit Core(SimOptions o) : options(std::move(o)), random(options.seed), offline(options.offline) {}

    SimOptions options;
    mutable std::mutex m;
    std::condition_variable work_cv;  // wakes the worker: something queued, clock moved, stop
    std::condition_variable idle_cv;  // wakes advance_to: a delivery finished
    std::map<std::pair<double, std::uint64_t>, sim::Happening> queue;  // by due time, then order asked
    std::uint64_t next_seq = 0;
    double lockstep_now = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    bool delivering = false;
    bool stopping = false;
    std::thread worker;

    std::mt19937 random;
    bool offline;
    std::optional<std::string> next_show_failure;
    std::map<AdFormat, std::deque<SimLoad>> scripted_loads;

    // The record.
    RequestConfiguration config;
    bool config_set = false;
    bool initialised = false;
    int init_calls = 0;
    bool pause_on_background = false;
    nlohmann::json requests = nlohmann::json::array();
    nlohmann::json shown = nlohmann::json::array();
    std::vector<std::shared_ptr<sim::AdState>> ads;  // every ad made, in order
    int listener_errors = 0;
    std::size_t requests_dropped = 0;

    // A long session keeps the newest entries only.
    static constexpr std::size_t kMaxRecorded = 1000;
    static void keep_newest(nlohmann::json& list, std::size_t* dropped) {
        if (list.size() <= kMaxRecorded) return;
        list.erase(list.begin());
        if (dropped) ++*dropped;
    }

    double now_locked() const;
    void schedule_locked(double delay, sim::Happening h);
    double load_delay_locked();
    bool nothing_due_locked() const;

    // The worker thread: delivers each happening when its time comes, its listener call outside the lock.
    void run();
    // Takes the first happening off the queue and makes its listener call outside the lock.
    void deliver_first(std::unique_lock<std::mutex>& lock);

    void record_request(const sim::AdState& ad, const AdRequest& request);

    // A callback that only fires while the ad is not destroyed and, unless told otherwise, still at
    // the generation it was asked at (a new load or an early close calls the old one off).
    template <typename Fn>
    sim::Happening guarded(const std::shared_ptr<sim::AdState>& ad, Fn&& fn, bool same_generation = true) {
        return [ad, gen = ad->generation, same_generation, fn = std::forward<Fn>(fn)]() -> std::function<void()> {
            if ((same_generation && ad->generation != gen) || ad->status == sim::Status::Destroyed) return {};
            return fn(*ad);
        };
    }

    void load(const std::shared_ptr<sim::AdState>& ad, const AdRequest& request);

    // Schedules one plain event of the ad, read from its listener when it fires.
    void event_locked(const std::shared_ptr<sim::AdState>& ad, double delay, std::function<void()> AdListener::*member);
};

}  // namespace eng::ads
