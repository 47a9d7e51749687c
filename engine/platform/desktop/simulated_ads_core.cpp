/*
 * Keeps a time-ordered queue of what will happen to the simulated ads and delivers each entry once
 * the clock reaches it. load() settles the outcome and delay at once and queues a guarded change
 * of state. run(), or advance_to() when there is no worker, hands due entries to deliver_first(),
 * which changes the ad under the lock and calls its listener outside it. The mutex m guards queue,
 * clock and ads: functions ending in _locked expect the caller to hold it, while load() takes it
 * itself.
 */
#include "engine/platform/desktop/simulated_ads_core.hpp"

namespace eng::ads {
namespace sim {

// An unset listener gives an empty function, which deliver_first() skips. Otherwise fn is copied,
// so replacing the listener after the lock is released can't disturb the call.
std::function<void()> with_message(const std::function<void(const std::string&)>& fn, std::string message) {
    if (!fn) return {};
    return [fn, message = std::move(message)] { fn(message); };
}

// Visibility counts only once the banner has loaded: after an early show() it still reads
// "loading", then "shown" when the load succeeds.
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

}  // namespace sim

namespace {

const char* kNoFill = "No fill: the request was fine but no ad was available";
const char* kNoNetwork = "Network error: the internet is unreachable";
const char* kNoUnit = "Invalid request: the ad unit id is empty";

}  // namespace

using sim::AdState;
using sim::Status;
using sim::with_message;

double SimulatedAdsSdk::Core::now_locked() const {
    if (options.clock == SimOptions::Clock::Lockstep) return lockstep_now;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void SimulatedAdsSdk::Core::schedule_locked(double delay, sim::Happening h) {
    // The sequence number keeps entries due at the same moment in the order asked. Without it the
    // map would refuse the second of two equal times.
    queue.emplace(std::make_pair(now_locked() + delay, next_seq++), std::move(h));
    work_cv.notify_all();
}

double SimulatedAdsSdk::Core::load_delay_locked() {
    const SimLatency& l = options.latency;
    if (offline) return l.offline_failure;
    if (l.load_max <= l.load_min) return l.load_min;
    return std::uniform_real_distribution<double>(l.load_min, l.load_max)(random);
}

bool SimulatedAdsSdk::Core::nothing_due_locked() const {
    // An entry due exactly now counts as due: initialize() at 0 with a latency of 0.1 is delivered
    // by advance_to(0.1).
    return queue.empty() || queue.begin()->first.first > now_locked();
}

void SimulatedAdsSdk::Core::run() {
    std::unique_lock lock(m);
    while (!stopping) {
        if (queue.empty()) {
            work_cv.wait(lock);
            continue;
        }
        const double due = queue.begin()->first.first;
        if (due > now_locked()) {
            // Wall time passes by itself, so this wait ends at the due time; lockstep time moves
            // only in advance_to(), which notifies.
            if (options.clock == SimOptions::Clock::RealTime)
                work_cv.wait_until(lock, started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                       std::chrono::duration<double>(due)));
            else
                work_cv.wait(lock);
            continue;
        }
        deliver_first(lock);
    }
}

void SimulatedAdsSdk::Core::deliver_first(std::unique_lock<std::mutex>& lock) {
    sim::Happening happen = std::move(queue.begin()->second);
    queue.erase(queue.begin());
    // The entry has already left the queue, so this flag is what keeps advance_to() waiting until
    // the listener has returned.
    delivering = true;
    std::function<void()> call = happen();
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

void SimulatedAdsSdk::Core::record_request(const AdState& ad, const AdRequest& request) {
    nlohmann::json r;
    r["format"] = to_string(ad.format);
    r["unit"] = ad.unit;
    r["keywords"] = request.keywords;
    nlohmann::json extras = nlohmann::json::object();
    for (const auto& [k, v] : request.extras) extras[k] = v;
    r["extras"] = extras;
    requests.push_back(std::move(r));
    keep_newest(requests, &requests_dropped);
}

void SimulatedAdsSdk::Core::load(const std::shared_ptr<AdState>& ad, const AdRequest& request) {
    std::lock_guard lock(m);
    // Recorded first, so even a load on a destroyed ad appears in the record.
    record_request(*ad, request);
    if (ad->status == Status::Destroyed) return;
    ad->status = Status::Loading;
    ++ad->generation;
    std::optional<SimLoad> scripted;
    if (auto it = scripted_loads.find(ad->format); it != scripted_loads.end() && !it->second.empty()) {
        // This load uses up the scripted answer even if it then fails for being offline or for an
        // empty unit.
        scripted = it->second.front();
        it->second.pop_front();
    }
    if (!scripted && options.mode == SimMode::None && !offline) return;  // the SDK never answers
    const bool no_fill = scripted ? !scripted->fills : options.mode == SimMode::Fail;
    const bool fails = ad->unit.empty() || offline || no_fill;
    const std::string message = ad->unit.empty() ? kNoUnit : offline ? kNoNetwork : kNoFill;
    // With default latencies, a scripted load with seconds at 2 answers after 2 s and one at -1
    // after the usual 0.2 to 0.5 s; offline, either fails after 0.1 s.
    const double delay = scripted && scripted->seconds >= 0 && !offline ? scripted->seconds : load_delay_locked();
    // guarded() captures the generation, so it must come after the raise above. The listener is
    // read when the entry fires, so one set after load() is still called.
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

void SimulatedAdsSdk::Core::event_locked(const std::shared_ptr<AdState>& ad, double delay,
                                         std::function<void()> AdListener::*member) {
    schedule_locked(delay, guarded(ad, [member](AdState& s) { return s.listener.*member; }));
}

}  // namespace eng::ads
