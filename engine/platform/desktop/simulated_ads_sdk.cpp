/*
 * Plays an ads SDK without a network: calls change shared ad state and queue the listener calls
 * that follow. The create functions make an AdState held by both the handle and the core; load()
 * and show() on the handle work on it, and the worker or advance_to() delivers what they queued.
 * close_interstitial(), close_rewarded() and click() play the user, while record() and view()
 * report from the same states. The core's one mutex guards that state and is released during
 * listener calls, so a listener may use the handles.
 */
#include "engine/platform/desktop/simulated_ads_sdk.hpp"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/platform/desktop/simulated_ads_core.hpp"

namespace eng::ads {

const char* to_string(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "?";
}

std::optional<SimMode> parse_sim_mode(const std::string& text) {
    if (text == "fill") return SimMode::Fill;
    if (text == "fail") return SimMode::Fail;
    if (text == "slow") return SimMode::Slow;
    if (text == "none") return SimMode::None;
    return std::nullopt;
}

// Only Slow differs from the defaults. SimOptions keeps mode and latency apart, so choosing Slow
// there also needs its latency set from here.
SimLatency SimLatency::for_mode(SimMode mode) {
    SimLatency l;
    if (mode == SimMode::Slow) {
        l.init = 1.0;
        l.load_min = 3.0;
        l.load_max = 6.0;
    }
    return l;
}

using sim::AdState;
using sim::ad_state;
using sim::banner_state;
using sim::Status;
using sim::Visibility;
using sim::with_message;

namespace {

using Core = SimulatedAdsSdk::Core;

// What every handle does alike. It holds the SDK weakly: a handle kept after the SDK is gone does
// nothing. `Slot` is the listener of the ad that set_listener fills.
template <typename Handle, typename Listener, Listener AdState::*Slot>
class SimHandle : public Handle {
public:
    SimHandle(std::weak_ptr<Core> core, std::shared_ptr<AdState> ad) : core_(std::move(core)), ad_(std::move(ad)) {}
    void set_listener(Listener listener) override {
        locked([&](Core&) { (*ad_).*Slot = std::move(listener); });
    }
    void load(const AdRequest& request) override {
        // Core::load() takes the mutex itself, so going through locked() would lock a
        // non-recursive mutex twice.
        if (auto c = core_.lock()) c->load(ad_, request);
    }

protected:
    // Runs `fn` on the SDK under its lock.
    template <typename Fn>
    void locked(Fn&& fn) const {
        if (auto c = core_.lock()) {
            std::lock_guard lock(c->m);
            fn(*c);
        }
    }
    [[nodiscard]] bool loaded() const {
        bool loaded = false;
        locked([&](Core&) { loaded = ad_->status == Status::Loaded; });
        return loaded;
    }
    void mark_destroyed() {
        locked([&](Core&) {
            // Nothing leads out of Destroyed: load() returns early, show() on a banner or
            // interstitial does nothing, and guarded callbacks drop.
            ad_->status = Status::Destroyed;
            ++ad_->generation;
        });
    }
    // The ad goes on screen and into the record of what was shown.
    void start_showing_locked(Core& c) {
        ad_->status = Status::Showing;
        ad_->shown_at = c.now_locked();
        c.shown.push_back({{"format", to_string(ad_->format)}, {"unit", ad_->unit}});
        Core::keep_newest(c.shown, nullptr);
    }

    std::weak_ptr<Core> core_;
    std::shared_ptr<AdState> ad_;
};

class SimBanner final : public SimHandle<BannerView, AdListener, &AdState::listener> {
public:
    using SimHandle::SimHandle;
    void show() override { set_visibility(Visibility::Shown); }
    void hide() override { set_visibility(Visibility::Hidden); }
    void destroy() override { mark_destroyed(); }

private:
    void set_visibility(Visibility v) {
        locked([&](Core&) {
            if (ad_->status != Status::Destroyed) ad_->visibility = v;
        });
    }
};

class SimInterstitial final : public SimHandle<InterstitialAd, AdListener, &AdState::listener> {
public:
    using SimHandle::SimHandle;
    bool is_loaded() const override { return loaded(); }
    void show() override {
        locked([&](Core& c) {
            if (ad_->status != Status::Loaded) return;  // a device SDK ignores it too
            start_showing_locked(c);
            // No timer closes the ad; close_interstitial() does. As Showing isn't Loaded, a second
            // show() meanwhile does nothing.
            c.event_locked(ad_, c.options.latency.event, &AdListener::opening);
        });
    }
    void destroy() override { mark_destroyed(); }
};

class SimRewarded final : public SimHandle<RewardedAd, RewardedListener, &AdState::rewarded> {
public:
    using SimHandle::SimHandle;
    bool is_loaded() const override { return loaded(); }
    void show() override {
        locked([&](Core& c) {
            std::optional<std::string> failure;
            // Tested first, so an ad that isn't ready doesn't use up the failure set by
            // fail_next_show(), which waits for a loaded one.
            if (ad_->status != Status::Loaded) failure = "The ad is not ready to be shown";
            else if (c.next_show_failure) failure = std::exchange(c.next_show_failure, std::nullopt);
            if (failure) {
                // A forced failure leaves the ad Loaded, so it can be shown again. The false lets
                // this answer arrive even if load() is called before it is due.
                c.schedule_locked(c.options.latency.event,
                                  c.guarded(
                                      ad_,
                                      [msg = *failure](AdState& s) { return with_message(s.rewarded.failed_to_show, msg); },
                                      false));
                return;
            }
            start_showing_locked(c);
            const SimLatency& l = c.options.latency;
            // With the default latencies and a show at 10.0, opening comes at 10.05, the reward at
            // 15.0 and closed at 15.05. Even with an event latency of 0, the order asked puts the
            // reward before closed.
            c.schedule_locked(l.event, c.guarded(ad_, [](AdState& s) { return s.rewarded.opening; }));
            c.schedule_locked(l.reward, c.guarded(ad_, [](AdState& s) -> std::function<void()> {
                                  if (!s.rewarded.earned_reward) return {};
                                  return [fn = s.rewarded.earned_reward] { fn(Reward{}); };
                              }));
            c.schedule_locked(l.reward + l.event, c.guarded(ad_, [](AdState& s) {
                                  // Set only now, so the ad counts as Showing through the whole
                                  // countdown and close_rewarded() can find it.
                                  s.status = Status::Closed;
                                  return s.rewarded.closed;
                              }));
        });
    }
};

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk(SimOptions options) : core_(std::make_shared<Core>(std::move(options))) {
    // The thread gets a plain pointer because the destructor joins it before core_ is let go. The
    // core must be complete first, as run() uses it at once.
    if (core_->options.worker) core_->worker = std::thread([c = core_.get()] { c->run(); });
}

SimulatedAdsSdk::~SimulatedAdsSdk() {
    {
        std::lock_guard lock(core_->m);
        // Set under the lock, or the worker could test the flag, miss the notification and then
        // sleep for good.
        core_->stopping = true;
    }
    core_->work_cv.notify_all();
    core_->idle_cv.notify_all();
    // Joined without the lock, which the worker needs to leave its loop. A listener on the worker
    // must not destroy the SDK, since the thread would be joining itself.
    if (core_->worker.joinable()) core_->worker.join();
}

void SimulatedAdsSdk::set_request_configuration(const RequestConfiguration& config) {
    std::lock_guard lock(core_->m);
    core_->config = config;
    core_->config_set = true;
}

void SimulatedAdsSdk::initialize(std::function<void()> on_complete) {
    std::lock_guard lock(core_->m);
    ++core_->init_calls;
    // The call is counted before this return, so the record shows it though mode None never
    // answers. Being offline makes no difference here.
    if (core_->options.mode == SimMode::None) return;
    core_->schedule_locked(core_->options.latency.init, [c = core_.get(), done = std::move(on_complete)] {
        c->initialised = true;
        return done;
    });
}

void SimulatedAdsSdk::set_pause_app_during_ads(bool pause) {
    std::lock_guard lock(core_->m);
    core_->pause_on_background = pause;
}

namespace {
template <typename Handle>
std::unique_ptr<Handle> make_ad(const std::shared_ptr<Core>& core, AdFormat format, const std::string& unit) {
    auto ad = std::make_shared<AdState>();
    ad->format = format;
    ad->unit = unit;
    std::lock_guard lock(core->m);
    // Forget ads that no handle and no pending callback holds any more and that show nothing; the
    // new one stays the latest of its format for the record.
    std::erase_if(core->ads, [&](const std::shared_ptr<AdState>& old) {
        // A banner whose handle went away without destroy() stays on screen, so it has to stay in
        // the list.
        const bool on_screen = old->status == Status::Showing ||
                               (old->format == AdFormat::Banner && old->status != Status::Destroyed);
        // A count of 1 means only this list holds the ad. Other formats are left alone so that
        // their latest ad stays in the record.
        return old->format == format && old.use_count() == 1 && !on_screen;
    });
    core->ads.push_back(ad);
    return std::make_unique<Handle>(core, std::move(ad));
}
}  // namespace

std::unique_ptr<BannerView> SimulatedAdsSdk::create_banner(const std::string& unit, AdSize, AdPosition) {
    return make_ad<SimBanner>(core_, AdFormat::Banner, unit);
}
std::unique_ptr<InterstitialAd> SimulatedAdsSdk::create_interstitial(const std::string& unit) {
    return make_ad<SimInterstitial>(core_, AdFormat::Interstitial, unit);
}
std::unique_ptr<RewardedAd> SimulatedAdsSdk::create_rewarded(const std::string& unit) {
    return make_ad<SimRewarded>(core_, AdFormat::Rewarded, unit);
}

nlohmann::json SimulatedAdsSdk::record() const {
    std::lock_guard lock(core_->m);
    const Core& c = *core_;
    nlohmann::json r;
    r["initialised"] = c.initialised;
    r["initCalls"] = c.init_calls;
    // Indexed by AdFormat's value, so Banner, Interstitial and Rewarded must stay 0, 1 and 2. Ads
    // are listed in the order made, so the last write for a format is its newest ad.
    const AdState* last[3] = {nullptr, nullptr, nullptr};
    int visible_banners = 0;
    for (const auto& ad : c.ads) {
        last[static_cast<int>(ad->format)] = ad.get();
        if (ad->format == AdFormat::Banner && std::string(banner_state(*ad)) == "shown") ++visible_banners;
    }
    // The newest banner alone sets this state: with one banner shown and a second just created,
    // banner is "none" while visibleBanners is 1.
    r["banner"] = last[0] ? banner_state(*last[0]) : "none";
    r["visibleBanners"] = visible_banners;
    r["interstitial"] = last[1] ? ad_state(*last[1]) : "none";
    r["rewarded"] = last[2] ? ad_state(*last[2]) : "none";
    r["requests"] = c.requests;
    r["shown"] = c.shown;
    r["childDirected"] = c.config_set && c.config.child_directed;
    r["rating"] = c.config_set ? c.config.max_ad_content_rating : "";
    r["advertisingId"] = false;  // never read, whatever the configuration
    r["pauseOnBackground"] = c.pause_on_background;
    r["offline"] = c.offline;
    // Includes called-off callbacks, which stay queued until their due time and then do nothing.
    r["pending"] = c.queue.size();
    r["requestsDropped"] = c.requests_dropped;
    r["listenerErrors"] = c.listener_errors;
    return r;
}

void SimulatedAdsSdk::advance_to(double seconds) {
    std::unique_lock lock(core_->m);
    if (!core_->options.worker) {
        // On the lockstep clock, time jumps before anything is delivered, so what a listener
        // schedules counts from the new time. In advance_to(10), a load due at 0.3 whose listener
        // shows the rewarded ad gets its reward at 15, not 5.3.
        if (seconds > core_->lockstep_now) core_->lockstep_now = seconds;
        while (!core_->nothing_due_locked()) core_->deliver_first(lock);
        return;
    }
    if (core_->options.clock != SimOptions::Clock::Lockstep) return;
    if (seconds > core_->lockstep_now) core_->lockstep_now = seconds;
    // Woken only when something falls due: most frames nothing does, and a wake-up per frame
    // is most of a headless frame's cost.
    if (!core_->nothing_due_locked()) core_->work_cv.notify_all();
    // An empty due list is not enough, because an entry leaves the queue before its listener has
    // run. A listener on the worker must not call this on the lockstep clock: it would wait for
    // its own delivery to end.
    core_->idle_cv.wait(lock, [c = core_.get()] { return c->stopping || (!c->delivering && c->nothing_due_locked()); });
}

double SimulatedAdsSdk::now() const {
    std::lock_guard lock(core_->m);
    return core_->now_locked();
}

std::size_t SimulatedAdsSdk::pending() const {
    std::lock_guard lock(core_->m);
    return core_->queue.size();
}

std::thread::id SimulatedAdsSdk::worker_thread() const { return core_->worker.get_id(); }

void SimulatedAdsSdk::set_offline(bool offline) {
    std::lock_guard lock(core_->m);
    // Read when a load is asked for: one already under way keeps the outcome and delay it was
    // given.
    core_->offline = offline;
}

bool SimulatedAdsSdk::offline() const {
    std::lock_guard lock(core_->m);
    return core_->offline;
}

bool SimulatedAdsSdk::close_interstitial() {
    std::lock_guard lock(core_->m);
    for (auto it = core_->ads.rbegin(); it != core_->ads.rend(); ++it) {
        const auto& ad = *it;
        if (ad->format != AdFormat::Interstitial || ad->status != Status::Showing) continue;
        // The placeholder goes at once; the SDK tells the game a moment later.
        ad->status = Status::Closed;
        // The generation isn't raised, so an opening still on its way arrives first: shown at
        // 10.00 and closed at 10.02, the ad gives opening at 10.05 and closed at 10.07.
        core_->event_locked(ad, core_->options.latency.event, &AdListener::closed);
        return true;
    }
    return false;
}

bool SimulatedAdsSdk::close_rewarded() {
    std::lock_guard lock(core_->m);
    for (auto it = core_->ads.rbegin(); it != core_->ads.rend(); ++it) {
        const auto& ad = *it;
        if (ad->format != AdFormat::Rewarded || ad->status != Status::Showing) continue;
        ad->status = Status::Closed;
        ++ad->generation;  // the countdown's reward and close are off
        // Guarded after the raise, so this callback carries the new generation and outlives the
        // ones just called off.
        core_->schedule_locked(core_->options.latency.event,
                               core_->guarded(ad, [](AdState& s) { return s.rewarded.closed; }));
        return true;
    }
    return false;
}

bool SimulatedAdsSdk::click(AdFormat format) {
    std::lock_guard lock(core_->m);
    const double e = core_->options.latency.event;
    for (auto it = core_->ads.rbegin(); it != core_->ads.rend(); ++it) {
        const auto& ad = *it;
        if (ad->format != format) continue;
        // A tap at 10.0 gives opening and left application at 10.05, in that order, and closed at
        // 10.1. The banner's own state doesn't change.
        if (format == AdFormat::Banner && std::string(banner_state(*ad)) == "shown") {
            core_->event_locked(ad, e, &AdListener::opening);
            core_->event_locked(ad, e, &AdListener::left_application);
            core_->event_locked(ad, 2 * e, &AdListener::closed);
            return true;
        }
        if (format == AdFormat::Interstitial && ad->status == Status::Showing) {
            core_->event_locked(ad, e, &AdListener::left_application);
            return true;
        }
    }
    return false;
}

void SimulatedAdsSdk::fail_next_show(std::string message) {
    std::lock_guard lock(core_->m);
    // Replaces a message not used yet, and waits for the next show() of a loaded rewarded ad.
    core_->next_show_failure = std::move(message);
}

void SimulatedAdsSdk::script_loads(AdFormat format, std::vector<SimLoad> loads) {
    std::lock_guard lock(core_->m);
    core_->scripted_loads[format] = std::deque<SimLoad>(loads.begin(), loads.end());
}

SimView SimulatedAdsSdk::view() const {
    std::lock_guard lock(core_->m);
    SimView v;
    // Later ads overwrite earlier ones, so when several of a format show, the newest one's unit is
    // given.
    for (const auto& ad : core_->ads) {
        switch (ad->format) {
            case AdFormat::Banner:
                if (std::string(banner_state(*ad)) == "shown") {
                    v.banner_visible = true;
                    v.banner_unit = ad->unit;
                }
                break;
            case AdFormat::Interstitial:
                if (ad->status == Status::Showing) {
                    v.interstitial_showing = true;
                    v.interstitial_unit = ad->unit;
                }
                break;
            case AdFormat::Rewarded:
                if (ad->status == Status::Showing) {
                    v.rewarded_showing = true;
                    v.rewarded_unit = ad->unit;
                    // Shown at 10 with a reward latency of 5, the ad has 2 s left at 13. Closed
                    // comes one event latency after the reward, so at 15.02 the difference is
                    // below 0 and is held at 0.
                    const double left = core_->options.latency.reward - (core_->now_locked() - ad->shown_at);
                    v.rewarded_seconds_left = left > 0 ? left : 0;
                    v.rewarded_seconds_total = core_->options.latency.reward;
                }
                break;
        }
    }
    return v;
}

}  // namespace eng::ads
