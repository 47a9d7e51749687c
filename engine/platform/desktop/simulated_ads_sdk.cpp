/*
 * Plays the part of an ads SDK without a network: requests and shows become timed entries in one
 * queue, and a single worker thread delivers them when they fall due. Handles, SDK methods and the
 * worker share one Core and change its state under one mutex. An entry runs in two steps: under
 * the lock it updates the ad and picks the listener call, then that call is made with the lock
 * released, on the worker thread. In real time the worker sleeps until an entry is due; in
 * lockstep, time moves when advance_to is called, which also waits for everything due to be
 * delivered.
 */
#include "engine/platform/desktop/simulated_ads_sdk.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>
#include <vector>

namespace eng::ads {

const char* to_string(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    return "?";
}

// Matches the exact lower-case words. Other text gives nullopt, leaving the fallback to the
// caller: make_ads_sdk logs an error and keeps the default mode of SimOptions.
std::optional<SimMode> parse_sim_mode(const std::string& text) {
    if (text == "fill") return SimMode::Fill;
    if (text == "fail") return SimMode::Fail;
    if (text == "slow") return SimMode::Slow;
    if (text == "none") return SimMode::None;
    return std::nullopt;
}

// Slow is the one mode that changes timings; the rest keep the defaults of SimLatency and differ
// in how load() and initialize() answer.
SimLatency SimLatency::for_mode(SimMode mode) {
    SimLatency l;
    if (mode == SimMode::Slow) {
        l.init = 1.0;
        l.load_min = 3.0;
        l.load_max = 6.0;
    }
    return l;
}

namespace {

const char* kNoFill = "No fill: the request was fine but no ad was available";
const char* kNoNetwork = "Network error: the internet is unreachable";
const char* kNoUnit = "Invalid request: the ad unit id is empty";

// Binds the message now, so the call made outside the lock needs nothing of the ad.
std::function<void()> with_message(const std::function<void(const std::string&)>& fn, std::string message) {
    // An unset listener must yield an empty function, which the worker skips. Wrapped in the
    // lambda it would look callable, throw when called and be counted as a listener error.
    if (!fn) return {};
    return [fn, message = std::move(message)] { fn(message); };
}

// A load moves an ad to Loading, then to Loaded or Failed; showing a full-screen ad moves it from
// Loaded to Showing and later Closed. A new load() may restart from any of these. Destroyed is
// final: load() turns back and guarded callbacks drop.
enum class Status { Idle, Loading, Loaded, Failed, Showing, Closed, Destroyed };
// Kept apart from Status so that show() or hide() on a banner still loading takes effect once the
// load succeeds.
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

// Visibility counts only after a successful load. A shown banner that is loaded again reads
// "loading", so view() reports it as not visible, and it reads "shown" again when the new load
// fills.
const char* banner_state(const AdState& s) {
    switch (s.status) {
        case Status::Idle: return "none";
        case Status::Loading: return "loading";
        case Status::Failed: return "failed";
        case Status::Destroyed: return "destroyed";
        default: break;
    }
    if (s.visibility == Visibility::Shown) return "shown";
    if (s.visibility == Visibility::Hidden) return "hidden";
    return "loaded";
}

const char* ad_state(const AdState& s) {
    switch (s.status) {
        case Status::Idle: return "none";
        case Status::Loading: return "loading";
        case Status::Loaded: return "loaded";
        case Status::Failed: return "failed";
        case Status::Showing: return "showing";
        case Status::Closed: return "closed";
        case Status::Destroyed: return "destroyed";
    }
    return "?";
}

}  // namespace

// Runs under the lock, changes the ad's state, and hands back the listener call to make after it.
using Happening = std::function<std::function<void()>()>;

// Methods ending in _locked, and guarded(), expect the caller to hold m. load() takes m itself, so
// it must not be called with the lock held: the mutex is not recursive.
struct SimulatedAdsSdk::Core {
    // options must stay declared before random and offline, since both are initialised from the
    // member already filled.
    explicit Core(SimOptions o) : options(std::move(o)), random(options.seed), offline(options.offline) {}

    SimOptions options;
    mutable std::mutex m;
    std::condition_variable work_cv;  // wakes the worker: something queued, clock moved, stop
    std::condition_variable idle_cv;  // wakes advance_to: a delivery finished
    // The sequence number makes every key unique, so emplace never discards an entry, and entries
    // with the same due time fire in the order they were scheduled.
    std::map<std::pair<double, std::uint64_t>, Happening> queue;  // by due time, then order asked
    std::uint64_t next_seq = 0;
    double lockstep_now = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    // True from the moment an entry leaves the queue until its listener call has returned. Without
    // it advance_to would see an empty queue and return while a listener was still running.
    bool delivering = false;
    bool stopping = false;
    std::thread worker;

    std::mt19937 random;
    bool offline;
    // Used up by the next show() of a rewarded ad that is loaded.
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
    // The order carries meaning: searches from the back find the newest ad, and record() lets
    // later ads overwrite earlier ones.
    std::vector<std::shared_ptr<AdState>> ads;  // every ad made, in order
    int listener_errors = 0;
    std::size_t requests_dropped = 0;

    // A long session keeps the newest entries only.
    static constexpr std::size_t kMaxRecorded = 1000;
    // Removes at most one entry, so it has to be called after every push: the 1001st entry pushes
    // out the oldest. Pass null for dropped when no count is kept.
    static void keep_newest(nlohmann::json& list, std::size_t* dropped) {
        if (list.size() <= kMaxRecorded) return;
        list.erase(list.begin());
        if (dropped) ++*dropped;
    }

    // Seconds since the SDK was made in real time, or the latest time given to advance_to in
    // lockstep.
    double now_locked() const {
        if (options.clock == SimOptions::Clock::Lockstep) return lockstep_now;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    // With the clock at 2.0 and a delay of 0.5 the entry is due at 2.5. The worker is woken even
    // if it already sleeps for another entry, because the new one may come first.
    void schedule_locked(double delay, Happening h) {
        queue.emplace(std::make_pair(now_locked() + delay, next_seq++), std::move(h));
        work_cv.notify_all();
    }

    // Being offline overrides the load range. A random number is drawn only when the range is
    // real, so fixed delays do not shift the sequence the seed produces.
    double load_delay_locked() {
        const SimLatency& l = options.latency;
        if (offline) return l.offline_failure;
        if (l.load_max <= l.load_min) return l.load_min;
        return std::uniform_real_distribution<double>(l.load_min, l.load_max)(random);
    }

    // An entry due exactly now counts as due. This must agree with the comparison in run(), or
    // advance_to could wait for an entry the worker does not take.
    bool nothing_due_locked() const { return queue.empty() || queue.begin()->first.first > now_locked(); }

    void run() {
        std::unique_lock lock(m);
        while (!stopping) {
            if (queue.empty()) {
                // After every wait the loop starts over, since a wake-up may mean a stop, a new
                // first entry, a moved clock or nothing at all.
                work_cv.wait(lock);
                continue;
            }
            const double due = queue.begin()->first.first;
            if (due > now_locked()) {
                // Real time passes by itself, so the wait ends at the due time at the latest.
                // Lockstep time stands still until advance_to moves it and notifies, so a timeout
                // would have no meaning.
                if (options.clock == SimOptions::Clock::RealTime)
                    work_cv.wait_until(lock, started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(due)));
                else
                    work_cv.wait(lock);
                continue;
            }
            // Taken out before it runs, so pending() no longer counts it and the listener may
            // schedule new entries freely.
            Happening happen = std::move(queue.begin()->second);
            queue.erase(queue.begin());
            delivering = true;
            // The state changes before the listener hears of it: a loaded listener already finds
            // is_loaded() true and can call show() at once.
            std::function<void()> call = happen();
            // Listeners call back into the SDK, for example to load again, and those methods lock
            // m. Holding it here would deadlock.
            lock.unlock();
            try {
                if (call) call();
            } catch (...) {
                // A listener must not take the SDK's thread down; the record counts it instead.
                lock.lock();
                ++listener_errors;
                lock.unlock();
            }
            lock.lock();
            delivering = false;
            idle_cv.notify_all();
        }
    }

    void record_request(const AdState& ad, const AdRequest& request) {
        nlohmann::json r;
        r["format"] = to_string(ad.format);
        r["unit"] = ad.unit;
        r["keywords"] = request.keywords;
        // Starts as an object so that a request without extras is recorded as {} and not as null.
        nlohmann::json extras = nlohmann::json::object();
        for (const auto& [k, v] : request.extras) extras[k] = v;
        r["extras"] = extras;
        requests.push_back(std::move(r));
        keep_newest(requests, &requests_dropped);
    }

    // A callback that only fires while the ad is not destroyed and, unless told otherwise, still at
    // the generation it was asked at (a new load or an early close calls the old one off).
    template <typename Fn>
    Happening guarded(const std::shared_ptr<AdState>& ad, Fn&& fn, bool same_generation = true) {
        // The generation is captured when the entry is scheduled and compared when it fires. If a
        // first load() sets it to 1 and a second to 2, the first answer finds 2 instead of 1 and
        // returns an empty call. The captured pointer keeps the ad alive even if its handle goes
        // first.
        return [ad, gen = ad->generation, same_generation, fn = std::forward<Fn>(fn)]() -> std::function<void()> {
            if ((same_generation && ad->generation != gen) || ad->status == Status::Destroyed) return {};
            return fn(*ad);
        };
    }

    void load(const std::shared_ptr<AdState>& ad, const AdRequest& request) {
        std::lock_guard lock(m);
        // Recorded before the destroyed check, so the record also holds requests that get no
        // answer.
        record_request(*ad, request);
        if (ad->status == Status::Destroyed) return;
        ad->status = Status::Loading;
        // Must come before guarded() below captures the generation. It calls off the answer to an
        // earlier load and the remaining events of an earlier show.
        ++ad->generation;
        std::optional<SimLoad> scripted;
        // One scripted result is used up per load, even if the load then fails for an empty unit
        // or for being offline.
        if (auto it = scripted_loads.find(ad->format); it != scripted_loads.end() && !it->second.empty()) {
            scripted = it->second.front();
            it->second.pop_front();
        }
        // The ad stays Loading with nothing queued. A scripted result or being offline still gets
        // an answer in this mode.
        if (!scripted && options.mode == SimMode::None && !offline) return;  // the SDK never answers
        const bool no_fill = scripted ? !scripted->fills : options.mode == SimMode::Fail;
        const bool fails = ad->unit.empty() || offline || no_fill;
        // When several causes apply, the empty unit is reported first, then the network, then the
        // missing fill.
        const std::string message = ad->unit.empty() ? kNoUnit : offline ? kNoNetwork : kNoFill;
        // A negative scripted time means the usual delay. A script of 0.2 seconds is due at now
        // plus 0.2 while online; offline, the offline delay applies whatever the script says.
        const double delay = scripted && scripted->seconds >= 0 && !offline ? scripted->seconds : load_delay_locked();
        // The outcome is fixed at the time of the request, so set_offline() does not alter an
        // answer already queued. The listener is looked up at delivery, so one set in the meantime
        // is the one called.
        schedule_locked(delay, guarded(ad, [fails, message](AdState& s) -> std::function<void()> {
                            if (fails) {
                                s.status = Status::Failed;
                                return with_message(s.format == AdFormat::Rewarded ? s.rewarded.failed_to_load
                                                                                    : s.listener.failed_to_load,
                                                    message);
                            }
                            s.status = Status::Loaded;
                            return s.format == AdFormat::Rewarded ? s.rewarded.loaded : s.listener.loaded;
                        }));
    }

    // Schedules one plain event of the ad, read from its listener when it fires.
    void event_locked(const std::shared_ptr<AdState>& ad, double delay, std::function<void()> AdListener::*member) {
        // Passes a pointer to the member, not a copy of the function, so a replaced listener takes
        // effect for events already queued.
        schedule_locked(delay, guarded(ad, [member](AdState& s) { return s.listener.*member; }));
    }
};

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
        // Not routed through locked(), because Core::load takes the mutex itself.
        if (auto c = core_.lock()) c->load(ad_, request);
    }

protected:
    // Runs `fn` on the SDK under its lock.
    template <typename Fn>
    void locked(Fn&& fn) const {
        // The temporary shared pointer keeps Core alive for the whole call, and being declared
        // before the guard it is released after the mutex is unlocked.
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
        // Queued entries are not removed. They stay in pending() until due and are then dropped by
        // guarded().
        locked([&](Core&) {
            ad_->status = Status::Destroyed;
            ++ad_->generation;
        });
    }
    // The ad goes on screen and into the record of what was shown.
    void start_showing_locked(Core& c) {
        ad_->status = Status::Showing;
        // view() works out the rewarded countdown from this time.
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
            // No listener is told in this case, unlike a rewarded ad. A second show() also ends
            // here, since the first one leaves the ad in Showing.
            if (ad_->status != Status::Loaded) return;  // a device SDK ignores it too
            start_showing_locked(c);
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
            // An ad that is not loaded fails with its own message and leaves the requested failure
            // for a later show. A requested failure keeps the ad Loaded, so showing it again can
            // succeed.
            if (ad_->status != Status::Loaded) failure = "The ad is not ready to be shown";
            else if (c.next_show_failure) failure = std::exchange(c.next_show_failure, std::nullopt);
            if (failure) {
                // The generation check is turned off, so the failure is still reported if the game
                // loads again before it is due. Destroying the ad does cancel it.
                c.schedule_locked(c.options.latency.event,
                                  c.guarded(
                                      ad_,
                                      [msg = *failure](AdState& s) { return with_message(s.rewarded.failed_to_show, msg); },
                                      false));
                return;
            }
            start_showing_locked(c);
            const SimLatency& l = c.options.latency;
            // The three entries share one generation, so close_rewarded() can call off those still
            // waiting. If event were 0.1 and reward 5, a show at 10 would open at 10.1, reward at
            // 15 and close at 15.1.
            c.schedule_locked(l.event, c.guarded(ad_, [](AdState& s) { return s.rewarded.opening; }));
            c.schedule_locked(l.reward, c.guarded(ad_, [](AdState& s) -> std::function<void()> {
                                  // Checked here because the lambda below is never empty, so the
                                  // worker would call it even with no listener set.
                                  if (!s.rewarded.earned_reward) return {};
                                  return [fn = s.rewarded.earned_reward] { fn(Reward{}); };
                              }));
            c.schedule_locked(l.reward + l.event, c.guarded(ad_, [](AdState& s) {
                                  // The ad counts as showing until this fires, so view() reports
                                  // zero seconds left between the reward and the close.
                                  s.status = Status::Closed;
                                  return s.rewarded.closed;
                              }));
        });
    }
};

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk(SimOptions options) : core_(std::make_shared<Core>(std::move(options))) {
    // Started last, once Core is complete. The thread takes a plain pointer because the destructor
    // joins it before giving up its share of Core.
    core_->worker = std::thread([c = core_.get()] { c->run(); });
}

SimulatedAdsSdk::~SimulatedAdsSdk() {
    {
        std::lock_guard lock(core_->m);
        // Set under the lock so the worker cannot check it, miss the change and then sleep through
        // the notification.
        core_->stopping = true;
    }
    core_->work_cv.notify_all();
    core_->idle_cv.notify_all();
    // Waits for a listener still running; entries left in the queue are not delivered. A thread
    // cannot join itself, so the SDK must not be destroyed from a listener.
    core_->worker.join();
}

void SimulatedAdsSdk::set_request_configuration(const RequestConfiguration& config) {
    std::lock_guard lock(core_->m);
    core_->config = config;
    core_->config_set = true;
}

void SimulatedAdsSdk::initialize(std::function<void()> on_complete) {
    std::lock_guard lock(core_->m);
    ++core_->init_calls;
    // The call is counted but on_complete never comes, as with an SDK that does not answer.
    if (core_->options.mode == SimMode::None) return;
    // Queued without guarded(), as no ad is involved. The queue belongs to Core, so capturing a
    // shared pointer here would make Core keep itself alive.
    core_->schedule_locked(core_->options.latency.init, [c = core_.get(), done = std::move(on_complete)] {
        c->initialised = true;
        return done;
    });
}

void SimulatedAdsSdk::set_pause_app_during_ads(bool pause) {
    std::lock_guard lock(core_->m);
    // Only stored for record(); the simulation itself does not act on it.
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
        // A use count of one means just this list holds the ad, because handles and queued entries
        // each hold a share. A banner not yet destroyed is kept even without a handle, since it
        // may still be visible.
        const bool on_screen = old->status == Status::Showing ||
                               (old->format == AdFormat::Banner && old->status != Status::Destroyed);
        // Other formats are left alone so record() can still report their last state.
        return old->format == format && old.use_count() == 1 && !on_screen;
    });
    core->ads.push_back(ad);
    return std::make_unique<Handle>(core, std::move(ad));
}
}  // namespace

// The size and position are ignored; the banner is simulated by its state alone.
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
    // Indexed by the value of AdFormat, so Banner, Interstitial and Rewarded must be 0, 1 and 2. A
    // further format needs a larger array.
    const AdState* last[3] = {nullptr, nullptr, nullptr};
    int visible_banners = 0;
    for (const auto& ad : c.ads) {
        last[static_cast<int>(ad->format)] = ad.get();
        // Counts every shown banner, while the "banner" entry describes the newest one, so
        // leftover banners show up here.
        if (ad->format == AdFormat::Banner && std::string(banner_state(*ad)) == "shown") ++visible_banners;
    }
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
    r["pending"] = c.queue.size();
    r["requestsDropped"] = c.requests_dropped;
    r["listenerErrors"] = c.listener_errors;
    return r;
}

void SimulatedAdsSdk::advance_to(double seconds) {
    std::unique_lock lock(core_->m);
    if (core_->options.clock != SimOptions::Clock::Lockstep) return;
    // Time never runs backwards: an earlier value leaves the clock where it is, yet the call still
    // waits for what is due.
    if (seconds > core_->lockstep_now) core_->lockstep_now = seconds;
    // Woken only when something falls due: most frames nothing does, and a wake-up per frame
    // is most of a headless frame's cost.
    if (!core_->nothing_due_locked()) core_->work_cv.notify_all();
    // Also covers entries that listeners add during the wait, if those are due already. After a
    // jump from 0 to 5, an answer due at 1 is delivered with the clock at 5, so delays its
    // listener starts count from 5. Calling this from a listener would never return, as delivering
    // stays true until that listener ends.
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

// Needs no lock: the thread is assigned in the constructor and not replaced before the destructor
// joins it.
std::thread::id SimulatedAdsSdk::worker_thread() const { return core_->worker.get_id(); }

void SimulatedAdsSdk::set_offline(bool offline) {
    std::lock_guard lock(core_->m);
    // Applies to loads requested from now on.
    core_->offline = offline;
}

bool SimulatedAdsSdk::offline() const {
    std::lock_guard lock(core_->m);
    return core_->offline;
}

// Closes the newest interstitial on screen and returns false if there is none. The generation is
// left alone, so an opening event still waiting is delivered, ahead of the closed event.
bool SimulatedAdsSdk::close_interstitial() {
    std::lock_guard lock(core_->m);
    for (auto it = core_->ads.rbegin(); it != core_->ads.rend(); ++it) {
        const auto& ad = *it;
        if (ad->format != AdFormat::Interstitial || ad->status != Status::Showing) continue;
        // The placeholder goes at once; the SDK tells the game a moment later.
        ad->status = Status::Closed;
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
        // Must precede guarded() below, or the new close event would be dropped as stale too. If
        // the reward has already been delivered it stands, and just the automatic close is
        // replaced.
        ++ad->generation;  // the countdown's reward and close are off
        core_->schedule_locked(core_->options.latency.event,
                               core_->guarded(ad, [](AdState& s) { return s.rewarded.closed; }));
        return true;
    }
    return false;
}

// Acts on the newest ad of the format that is on screen. Rewarded ads have no click events, so
// that format returns false.
bool SimulatedAdsSdk::click(AdFormat format) {
    std::lock_guard lock(core_->m);
    const double e = core_->options.latency.event;
    for (auto it = core_->ads.rbegin(); it != core_->ads.rend(); ++it) {
        const auto& ad = *it;
        if (ad->format != format) continue;
        if (format == AdFormat::Banner && std::string(banner_state(*ad)) == "shown") {
            // The first two share a due time and arrive in the order written; the close follows
            // one event delay later, as if the player had come back.
            core_->event_locked(ad, e, &AdListener::opening);
            core_->event_locked(ad, e, &AdListener::left_application);
            core_->event_locked(ad, 2 * e, &AdListener::closed);
            return true;
        }
        if (format == AdFormat::Interstitial && ad->status == Status::Showing) {
            // The interstitial stays on screen after the click until close_interstitial() is
            // called.
            core_->event_locked(ad, e, &AdListener::left_application);
            return true;
        }
    }
    return false;
}

void SimulatedAdsSdk::fail_next_show(std::string message) {
    std::lock_guard lock(core_->m);
    // A second call before the failure is used replaces the message.
    core_->next_show_failure = std::move(message);
}

void SimulatedAdsSdk::script_loads(AdFormat format, std::vector<SimLoad> loads) {
    std::lock_guard lock(core_->m);
    // Replaces whatever is left of an earlier script. An empty list returns the format to the
    // behaviour of its mode.
    core_->scripted_loads[format] = std::deque<SimLoad>(loads.begin(), loads.end());
}

SimView SimulatedAdsSdk::view() const {
    std::lock_guard lock(core_->m);
    SimView v;
    // Goes from oldest to newest, so if several ads of a format are visible the newest one's unit
    // is reported.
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
                    // With a reward time of 5, an ad shown at 10 has 5 - (12 - 10) = 3 seconds
                    // left at 12. The clamp below covers the short time between the reward falling
                    // due and the close.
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
