/*
 * Tests the simulated ad SDK by itself, without an engine. A test makes an SDK with fixed
 * latencies, hangs a Heard on its ads, asks for loads or shows, and then moves the clock with
 * advance_to(), which takes absolute times and returns once the answers due by then have been
 * delivered. Answers come on the SDK's own worker thread unless it is built without one, so Heard
 * collects them under a lock. What the SDK knows can also be read directly through view(),
 * record() and pending().
 */
#include "engine/platform/desktop/simulated_ads_sdk.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace eng::ads;

// Collects what the SDK's listeners hear, and on which thread, from whatever thread calls them.
struct Heard {
    // Guards events and threads, which the SDK's worker fills while the test's thread reads.
    std::mutex m;
    std::condition_variable changed;
    std::vector<std::string> events;
    // Runs parallel to events: entry i is the thread that delivered event i.
    std::vector<std::thread::id> threads;

    void note(std::string what) {
        {
            std::lock_guard lock(m);
            events.push_back(std::move(what));
            threads.push_back(std::this_thread::get_id());
        }
        // Notified after the lock is released, so that a woken waiter does not at once block on it
        // again.
        changed.notify_all();
    }
    // Until something is heard, however long the machine takes (the test's timeout ends a hang).
    void wait_for_any() {
        std::unique_lock lock(m);
        // The condition is tested before sleeping, so an event noted before this call is not
        // missed.
        changed.wait(lock, [this] { return !events.empty(); });
    }
    // Returns a copy and clears nothing, so the lists expected in the tests grow from one check to
    // the next.
    std::vector<std::string> take() {
        std::lock_guard lock(m);
        return events;
    }
    AdListener listener(const std::string& who) {
        // The callbacks hold a pointer to this Heard, which must therefore still exist when they
        // run, but each has its own copy of the name because the caller's string may be gone by
        // then.
        return {.loaded = [this, who] { note(who + " loaded"); },
                .failed_to_load = [this, who](const std::string& m) { note(who + " failed: " + m); },
                .opening = [this, who] { note(who + " opening"); },
                .closed = [this, who] { note(who + " closed"); },
                .left_application = [this, who] { note(who + " left"); }};
    }
    RewardedListener rewarded() {
        return {.loaded = [this] { note("rewarded loaded"); },
                .failed_to_load = [this](const std::string& m) { note("rewarded failed: " + m); },
                .opening = [this] { note("rewarded opening"); },
                .failed_to_show = [this](const std::string& m) { note("rewarded failed to show: " + m); },
                .earned_reward = [this](const Reward& r) { note("rewarded earned " + std::to_string(r.amount)); },
                .closed = [this] { note("rewarded closed"); }};
    }
};

// Options under which loads take a known time, so tests can step the clock to just before or just
// after an answer.
SimOptions fixed(SimMode mode, bool offline = false) {
    SimOptions o;
    o.mode = mode;
    o.offline = offline;
    o.latency = SimLatency::for_mode(mode);
    // Setting both bounds to the same number leaves no spread: loads answer after 4 seconds in
    // Slow mode and after 0.3 in the others.
    o.latency.load_min = o.latency.load_max = mode == SimMode::Slow ? 4.0 : 0.3;
    return o;
}

AdRequest plain_request() { return {{"game"}, {{"npa", "1"}}}; }

TEST(SimulatedAdsSdk, LoadsAnswerOnTheWorkerOnlyOnceTheClockPassesTheLatency) {
    // In lockstep the SDK's time starts at 0 and moves only through advance_to(), so the 0.3
    // second latency can be checked closely from both sides, at 0.29 and at 0.31.
    SimulatedAdsSdk sdk(fixed(SimMode::Fill));
    Heard heard;
    auto ad = sdk.create_interstitial("unit-a");
    ad->set_listener(heard.listener("i"));
    ad->load(plain_request());

    sdk.advance_to(0.29);
    EXPECT_TRUE(heard.take().empty());
    EXPECT_FALSE(ad->is_loaded());

    sdk.advance_to(0.31);  // returns after the delivery, so no waiting is needed here
    EXPECT_EQ(heard.take(), std::vector<std::string>{"i loaded"});
    EXPECT_TRUE(ad->is_loaded());
    // Read without the lock, which relies on advance_to() having returned after the delivery and
    // on nothing else being pending.
    ASSERT_EQ(heard.threads.size(), 1u);
    EXPECT_EQ(heard.threads[0], sdk.worker_thread());
    EXPECT_NE(heard.threads[0], std::this_thread::get_id());
}

TEST(SimulatedAdsSdk, EachModeAnswersAsConfigured) {
    struct Case {
        const char* name;
        SimOptions options;
        std::string unit;
        // The time the clock is moved to before the listener's events are compared.
        double by;
        std::vector<std::string> expected;
    };
    // The two slow rows sit either side of the 4 second latency, at 3.9 and 4.1. "none" stays
    // silent even after 1000 seconds, yet being offline is reported in that mode too.
    const Case cases[] = {
        {"fill", fixed(SimMode::Fill), "u", 1, {"b loaded"}},
        {"fail", fixed(SimMode::Fail), "u", 1, {"b failed: No fill: the request was fine but no ad was available"}},
        {"slow, early", fixed(SimMode::Slow), "u", 3.9, {}},
        {"slow, late", fixed(SimMode::Slow), "u", 4.1, {"b loaded"}},
        {"none", fixed(SimMode::None), "u", 1000, {}},
        {"offline", fixed(SimMode::Fill, true), "u", 1, {"b failed: Network error: the internet is unreachable"}},
        {"offline beats none", fixed(SimMode::None, true), "u", 1,
         {"b failed: Network error: the internet is unreachable"}},
        {"empty unit", fixed(SimMode::Fill), "", 1, {"b failed: Invalid request: the ad unit id is empty"}},
    };
    for (const Case& c : cases) {
        // A fresh SDK for each row puts the clock back at 0 and leaves no answers over from the
        // row before.
        SimulatedAdsSdk sdk(c.options);
        Heard heard;
        auto banner = sdk.create_banner(c.unit, AdSize::SmartBanner, AdPosition::Top);
        banner->set_listener(heard.listener("b"));
        banner->load(plain_request());
        sdk.advance_to(c.by);
        EXPECT_EQ(heard.take(), c.expected) << c.name;
    }
}

// A run that mixes fill and fail: each load of a format takes the next scripted answer, at its
// own latency if it names one; past the script the mode answers again.
TEST(SimulatedAdsSdk, ScriptedLoadsAnswerInTurnThenTheModeTakesOver) {
    SimulatedAdsSdk sdk(fixed(SimMode::Fail));
    // Three answers for four loads: a fills at the usual 0.3 seconds, b fails at 0.1, c fills at
    // 2, and d finds the script used up and gets the mode's own failure at 0.3.
    sdk.script_loads(AdFormat::Rewarded, {{.fills = true}, {.fills = false, .seconds = 0.1}, {.fills = true, .seconds = 2}});
    Heard heard;
    // Keeps the handles so that is_loaded() can be asked at the end.
    std::vector<std::unique_ptr<RewardedAd>> ads;
    for (const char* who : {"a", "b", "c", "d"}) {
        ads.push_back(sdk.create_rewarded(std::string("unit-") + who));
        // Capturing who by value copies only a pointer, which stays good because it points at a
        // string literal.
        ads.back()->set_listener({.loaded = [&heard, who] { heard.note(std::string(who) + " loaded"); },
                                  .failed_to_load = [&heard, who](const std::string&) {
                                      heard.note(std::string(who) + " failed");
                                  }});
        ads.back()->load(plain_request());
    }
    auto banner = sdk.create_banner("unit-banner", AdSize::SmartBanner, AdPosition::Top);
    banner->set_listener(heard.listener("banner"));
    banner->load(plain_request());

    // Only b, due at 0.1, has answered by now, although a was asked first: answers come in order
    // of due time, not of asking.
    sdk.advance_to(0.2);
    EXPECT_EQ(heard.take(), std::vector<std::string>{"b failed"});
    sdk.advance_to(1);
    // a, d and the banner are all due at 0.3 and arrive in the order in which they were loaded. c
    // is still missing, as it waits until 2.
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"b failed", "a loaded", "d failed",
                                                       "banner failed: No fill: the request was fine but no ad was available"}))
        << "the script is the rewarded ad's alone";
    sdk.advance_to(3);
    EXPECT_EQ(heard.take().back(), "c loaded");
    EXPECT_TRUE(ads[2]->is_loaded());
    EXPECT_FALSE(ads[1]->is_loaded());
}

TEST(SimulatedAdsSdk, AScriptedFillStillFailsOfflineOrWithoutAUnit) {
    struct Case {
        const char* name;
        bool offline;
        std::string unit;
        std::string expected;
    };
    const Case cases[] = {
        {"offline", true, "u", "i failed: Network error: the internet is unreachable"},
        {"empty unit", false, "", "i failed: Invalid request: the ad unit id is empty"},
        {"neither", false, "u", "i loaded"},
    };
    for (const Case& c : cases) {
        // In None mode the SDK would say nothing by itself, so "i loaded" in the last row can only
        // come from the script.
        SimulatedAdsSdk sdk(fixed(SimMode::None, c.offline));
        sdk.script_loads(AdFormat::Interstitial, {{.fills = true}});
        Heard heard;
        auto ad = sdk.create_interstitial(c.unit);
        ad->set_listener(heard.listener("i"));
        ad->load(plain_request());
        sdk.advance_to(1);
        EXPECT_EQ(heard.take(), std::vector<std::string>{c.expected}) << c.name;
    }
}

TEST(SimulatedAdsSdk, InitialisationCompletesOncePerCallExceptWhenTheSdkNeverAnswers) {
    for (SimMode mode : {SimMode::Fill, SimMode::Fail, SimMode::None}) {
        SimulatedAdsSdk sdk(fixed(mode));
        Heard heard;
        sdk.initialize([&] { heard.note("init"); });
        sdk.initialize([&] { heard.note("init"); });
        sdk.advance_to(5);
        const auto record = sdk.record();
        EXPECT_EQ(record["initCalls"], 2);
        // One answer per call, so two in all. Fail mode initialises as well, since it is loads
        // that it refuses.
        EXPECT_EQ(heard.take().size(), mode == SimMode::None ? 0u : 2u);
        EXPECT_EQ(record["initialised"], mode != SimMode::None);
    }
}

TEST(SimulatedAdsSdk, RecordKeepsRequestsShownAdsAndTheChildDirectedConfiguration) {
    SimulatedAdsSdk sdk(fixed(SimMode::Fill));
    EXPECT_EQ(sdk.record()["childDirected"], false);  // nothing configured yet
    // An empty configuration is enough: its defaults already give the child directed flag and the
    // G rating read below.
    sdk.set_request_configuration({});
    auto inter = sdk.create_interstitial("inter-1");
    // Sent without extras, so the record must show an empty object for them while the other
    // request keeps its npa entry.
    inter->load({{"game"}, {}});
    auto rewarded = sdk.create_rewarded("rew-1");
    rewarded->load(plain_request());
    sdk.advance_to(1);
    inter->show();
    rewarded->show();

    const auto r = sdk.record();
    EXPECT_EQ(r["childDirected"], true);
    EXPECT_EQ(r["rating"], "G");
    EXPECT_EQ(r["advertisingId"], false);
    // Whole arrays are compared, so the order of the requests and any surplus entry or field count
    // as well.
    EXPECT_EQ(r["requests"], nlohmann::json::parse(R"([
        {"format": "interstitial", "unit": "inter-1", "keywords": ["game"], "extras": {}},
        {"format": "rewarded", "unit": "rew-1", "keywords": ["game"], "extras": {"npa": "1"}}])"));
    EXPECT_EQ(r["shown"], nlohmann::json::parse(R"([
        {"format": "interstitial", "unit": "inter-1"}, {"format": "rewarded", "unit": "rew-1"}])"));
    EXPECT_EQ(r["interstitial"], "showing");
}

TEST(SimulatedAdsSdk, BannerStateFollowsLoadShowHideAndDestroy) {
    SimulatedAdsSdk sdk(fixed(SimMode::Fill));
    // Asks for a new record on each call, because a record taken earlier would not follow the
    // banner.
    auto state = [&] { return sdk.record()["banner"].get<std::string>(); };
    EXPECT_EQ(state(), "none");
    auto banner = sdk.create_banner("b", AdSize::SmartBanner, AdPosition::Top);
    banner->load(plain_request());
    EXPECT_EQ(state(), "loading");
    banner->hide();  // asked while loading: the banner takes it when it arrives
    sdk.advance_to(1);
    EXPECT_EQ(state(), "hidden");
    EXPECT_FALSE(sdk.view().banner_visible);
    // Once loaded, show and destroy change the state at once, with no need to move the clock.
    banner->show();
    EXPECT_EQ(state(), "shown");
    EXPECT_TRUE(sdk.view().banner_visible);
    banner->destroy();
    EXPECT_EQ(state(), "destroyed");
    EXPECT_FALSE(sdk.view().banner_visible);

    // The record has a single banner entry, and loading this second banner makes it replace the
    // destroyed one there.
    auto quiet = sdk.create_banner("b2", AdSize::SmartBanner, AdPosition::Top);
    quiet->load(plain_request());
    sdk.advance_to(2);
    EXPECT_EQ(state(), "loaded");  // neither shown nor hidden yet
}

TEST(SimulatedAdsSdk, InterstitialShowsOnlyWhenLoadedAndClosesFromItsButton) {
    SimulatedAdsSdk sdk(fixed(SimMode::Fill));
    Heard heard;
    auto ad = sdk.create_interstitial("i");
    ad->set_listener(heard.listener("i"));
    ad->load(plain_request());
    ad->show();  // still loading: ignored
    EXPECT_FALSE(sdk.view().interstitial_showing);
    // A show that was ignored leaves nothing to close.
    EXPECT_FALSE(sdk.close_interstitial());

    sdk.advance_to(0.5);
    ad->show();
    EXPECT_TRUE(sdk.view().interstitial_showing);
    EXPECT_FALSE(ad->is_loaded());  // a shown interstitial is used up
    sdk.advance_to(0.6);
    // A click is reported as leaving the application and does not close the ad, so the close below
    // still succeeds.
    EXPECT_TRUE(sdk.click(AdFormat::Interstitial));
    EXPECT_TRUE(sdk.close_interstitial());
    EXPECT_FALSE(sdk.view().interstitial_showing);  // the placeholder goes at once
    // The view changes inside close_interstitial(), but the listener hears "closed" only when the
    // clock next moves.
    sdk.advance_to(0.7);
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"i loaded", "i opening", "i left", "i closed"}));
}

TEST(SimulatedAdsSdk, RewardedCountsDownGrantsTheRewardAndCloses) {
    SimOptions o = fixed(SimMode::Fill);
    // Shown at 0.5 with 5 seconds to run, the ad ends at 5.5: at 2.5 there are 3.0 seconds left,
    // and by 6 both the reward and the close have been delivered.
    o.latency.reward = 5;
    SimulatedAdsSdk sdk(o);
    Heard heard;
    auto ad = sdk.create_rewarded("r");
    ad->set_listener(heard.rewarded());
    ad->load(plain_request());
    sdk.advance_to(0.5);
    ad->show();
    sdk.advance_to(2.5);
    EXPECT_TRUE(sdk.view().rewarded_showing);
    EXPECT_DOUBLE_EQ(sdk.view().rewarded_seconds_left, 3.0);
    sdk.advance_to(6);
    EXPECT_FALSE(sdk.view().rewarded_showing);
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"rewarded loaded", "rewarded opening", "rewarded earned 1",
                                                      "rewarded closed"}));
}

TEST(SimulatedAdsSdk, RewardedSkippedEarlyClosesWithoutReward) {
    SimulatedAdsSdk sdk(fixed(SimMode::Fill));
    Heard heard;
    auto ad = sdk.create_rewarded("r");
    ad->set_listener(heard.rewarded());
    ad->load(plain_request());
    sdk.advance_to(0.5);
    ad->show();
    sdk.advance_to(1);
    EXPECT_TRUE(sdk.close_rewarded());
    // Runs on long after the close, so that a reward still waiting in the queue would be heard
    // here and fail the test.
    sdk.advance_to(20);
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"rewarded loaded", "rewarded opening", "rewarded closed"}));
}

TEST(SimulatedAdsSdk, RewardedShowFailsWhenNotReadyOrWhenTold) {
    SimulatedAdsSdk sdk(fixed(SimMode::Fill));
    Heard heard;
    auto ad = sdk.create_rewarded("r");
    ad->set_listener(heard.rewarded());
    // Unlike an interstitial, which ignores a show that comes too early, a rewarded ad reports it
    // to its listener.
    ad->show();  // nothing loaded
    ad->load(plain_request());
    sdk.advance_to(0.5);
    // Set after the load has answered, so the ad is ready and only this order makes the show fail,
    // with the text given here.
    sdk.fail_next_show("Ad expired");
    ad->show();
    sdk.advance_to(1);
    EXPECT_EQ(heard.take(), (std::vector<std::string>{"rewarded failed to show: The ad is not ready to be shown",
                                                      "rewarded loaded", "rewarded failed to show: Ad expired"}));
    // Failed shows must not be counted as shown.
    EXPECT_TRUE(sdk.record()["shown"].empty());
}

TEST(SimulatedAdsSdk, DestroyedAdsFallSilentWhileDroppedOnesStillReport) {
    SimulatedAdsSdk sdk(fixed(SimMode::Fill));
    Heard heard;
    auto destroyed = sdk.create_interstitial("d");
    destroyed->set_listener(heard.listener("destroyed"));
    destroyed->load(plain_request());
    // Destroyed with its load still on the way: the answer comes due later but must not reach the
    // listener.
    destroyed->destroy();
    auto dropped = sdk.create_rewarded("r");
    dropped->set_listener(heard.rewarded());
    dropped->load(plain_request());
    // Letting go of the handle is not the same as destroying the ad: the load goes on and its
    // listener is still called.
    dropped.reset();
    auto unsubscribed = sdk.create_interstitial("u");
    unsubscribed->set_listener(heard.listener("unsubscribed"));
    unsubscribed->load(plain_request());
    // An empty listener replaces the earlier one, and the choice is made at delivery, so the load
    // asked before this line is silent too.
    unsubscribed->set_listener({});
    sdk.advance_to(1);
    EXPECT_EQ(heard.take(), std::vector<std::string>{"rewarded loaded"});
    // Answers that nobody hears must leave the queue as well.
    EXPECT_EQ(sdk.pending(), 0u);
}

TEST(SimulatedAdsSdk, AThrowingListenerDoesNotStopTheWorker) {
    SimulatedAdsSdk sdk(fixed(SimMode::Fill));
    Heard heard;
    auto bad = sdk.create_interstitial("bad");
    // An exception that got out of the worker's thread function would end the whole program, so
    // the SDK has to catch it, count it and go on to the next answer.
    bad->set_listener({.loaded = [] { throw std::runtime_error("listener bug"); }});
    bad->load(plain_request());
    auto good = sdk.create_interstitial("good");
    good->set_listener(heard.listener("good"));
    good->load(plain_request());
    sdk.advance_to(1);
    EXPECT_EQ(heard.take(), std::vector<std::string>{"good loaded"});
    EXPECT_EQ(sdk.record()["listenerErrors"], 1);
}

TEST(SimulatedAdsSdk, RealTimeClockDeliversWithoutBeingStepped) {
    SimOptions o = fixed(SimMode::Fill);
    o.clock = SimOptions::Clock::RealTime;
    // With no latency the answer is due at once on the real clock, but the worker still delivers
    // it in its own time, hence the wait below in place of advance_to().
    o.latency.load_min = o.latency.load_max = 0.0;
    SimulatedAdsSdk sdk(o);
    Heard heard;
    auto ad = sdk.create_interstitial("i");
    ad->set_listener(heard.listener("i"));
    ad->load(plain_request());
    heard.wait_for_any();
    EXPECT_EQ(heard.take(), std::vector<std::string>{"i loaded"});
    EXPECT_NE(heard.threads.at(0), std::this_thread::get_id());
}

TEST(SimulatedAdsSdk, GoesAwayCleanlyWithCallbacksStillPending) {
    Heard heard;
    // Declared outside the block so that it is still there after the SDK has been destroyed.
    std::unique_ptr<InterstitialAd> outlives;
    {
        SimulatedAdsSdk sdk(fixed(SimMode::Slow));
        outlives = sdk.create_interstitial("i");
        outlives->set_listener(heard.listener("i"));
        outlives->load(plain_request());
        // The clock is never moved, so this callback and the load are both undelivered when the
        // block ends and the SDK's destructor runs.
        sdk.initialize([&] { heard.note("init"); });
    }
    // The handle outlives its SDK: every call is a harmless no-op.
    outlives->load(plain_request());
    outlives->show();
    EXPECT_FALSE(outlives->is_loaded());
    // Neither the destructor nor the calls made afterwards may deliver what was still pending.
    EXPECT_TRUE(heard.take().empty());
}

}  // namespace

// A build without threads: nothing arrives until the caller advances, and then on its own
// thread, in the order due, on either clock.
TEST(SimulatedAdsSdk, WithoutAWorkerAdvanceDeliversOnTheCallingThread) {
    for (const SimOptions::Clock clock : {SimOptions::Clock::Lockstep, SimOptions::Clock::RealTime}) {
        SimOptions o = fixed(SimMode::Fill);
        o.clock = clock;
        o.worker = false;
        // Everything is due at time 0, so it is only the missing worker that holds the answers
        // back until advance_to() is called.
        o.latency.init = o.latency.load_min = o.latency.load_max = 0.0;
        SimulatedAdsSdk sdk(o);
        Heard heard;
        sdk.initialize([&] { heard.note("init"); });
        auto ad = sdk.create_interstitial("i");
        ad->set_listener(heard.listener("i"));
        ad->load(plain_request());
        EXPECT_TRUE(heard.take().empty());
        // One for the initialisation and one for the load.
        EXPECT_EQ(sdk.pending(), 2u);
        sdk.advance_to(1);
        // Both were due at the same time, so they come in the order in which they were asked for.
        EXPECT_EQ(heard.take(), (std::vector<std::string>{"init", "i loaded"})) << static_cast<int>(clock);
        EXPECT_EQ(sdk.pending(), 0u);
        for (const std::thread::id t : heard.threads) EXPECT_EQ(t, std::this_thread::get_id());
    }
}
