/*
 * Checks when the rate prompt is due, how its counters grow and start again, and how it ends:
 * through the gate to the store page, or by not now. The counters live in the engine's settings,
 * so tests can write them directly and read back what the popup stored. Tests of the rules build
 * their own gate and popup on those settings, while the tap test uses the engine's shared pair.
 * The last fixture restarts the engine to see that the session count is kept.
 */
#include "engine/services/rate_popup.hpp"

#include <gtest/gtest.h>

#include "engine/services/parental_gate.hpp"
#include "engine/services/store_link.hpp"
#include "engine/ui/rate_panel.hpp"
#include "support/services_test_kit.hpp"

namespace {

using eng::RatePopup;
using eng::RateShow;

class RatePopupTest : public services_test::ServicesTest {
protected:
    void load_settings(int sessions, int seconds, int events) {
        load_json(R"({"objects": [{"name": "Rate", "components": [{"type": "RatePopupSettings", "minSessions": )" +
                  std::to_string(sessions) + R"(, "minPlaySeconds": )" + std::to_string(seconds) +
                  R"(, "minCustomEvents": )" + std::to_string(events) + R"(, "packageName": "com.kids play"}]}]})");
    }
    // Writes straight into the settings the popup reads, so a case can start from any count
    // without playing up to it.
    void set(const char* key, int v) { engine().settings().set(key, v); }
    int get(const char* key) { return engine().settings().get(key); }
    void pass_gate(eng::ParentalGate& gate) {
        // Digits go in from the left, as a person would type them; the last right one passes the
        // gate.
        for (char d : std::to_string(gate.question().answer())) (void)gate.press_digit(d - '0');
    }
};

TEST_F(RatePopupTest, ShowsOnlyWhenEveryCounterHasReachedItsMinimum) {
    struct Case {
        int sessions, seconds, events, done;
        RateShow expected;
    };
    // The first row meets each minimum exactly. The next three miss one of them by one, and the
    // last is far above them all but has the done mark set.
    const Case cases[] = {
        {3, 600, 2, 0, RateShow::Shown},   {2, 600, 2, 0, RateShow::NotDue}, {3, 599, 2, 0, RateShow::NotDue},
        {3, 600, 1, 0, RateShow::NotDue},  {9, 9000, 9, 1, RateShow::NotDue},  // rated already
    };
    load_settings(3, 600, 2);
    for (const Case& c : cases) {
        // A popup that has shown once is not due again in the same run, so each row gets a new
        // one.
        eng::ParentalGate gate;
        RatePopup popup(engine().settings(), gate);
        set(RatePopup::kSessions, c.sessions);
        set(RatePopup::kPlaySeconds, c.seconds);
        set(RatePopup::kEvents, c.events);
        set(RatePopup::kDone, c.done);
        EXPECT_EQ(popup.show_if_due(), c.expected) << c.sessions << " " << c.seconds << " " << c.events;
    }
}

TEST_F(RatePopupTest, WithoutSettingsInTheSceneThereIsNoPrompt) {
    eng::ParentalGate gate;
    RatePopup popup(engine().settings(), gate);
    set(RatePopup::kSessions, 100);
    EXPECT_EQ(popup.show_if_due(), RateShow::NoSettings);
}

TEST_F(RatePopupTest, CountersAddUpFromSessionsPlayTimeAndEvents) {
    load_settings(2, 40, 2);
    eng::ParentalGate gate;
    RatePopup popup(engine().settings(), gate);
    popup.begin_session();
    popup.begin_session();
    popup.count_custom_event();
    // 2340 frames of 1/60 second come to about 39 seconds, and one event is counted so far, so
    // both are below their minimums of 40 and 2. The event and the two seconds added later bring
    // both up.
    for (int i = 0; i < 60 * 39; ++i) popup.add_play_time(1.0 / 60);
    EXPECT_EQ(popup.show_if_due(), RateShow::NotDue);
    EXPECT_EQ(get(RatePopup::kPlaySeconds), 38);  // whole seconds; the odd fraction waits
    popup.count_custom_event();
    popup.add_play_time(2);
    EXPECT_EQ(popup.show_if_due(), RateShow::Shown);
    EXPECT_EQ(popup.show_if_due(), RateShow::NotDue);  // once a run
    EXPECT_EQ(get(RatePopup::kSessions), 2);
    EXPECT_EQ(get(RatePopup::kEvents), 2);
}

TEST_F(RatePopupTest, RateGoesThroughTheGateToTheStorePage) {
    load_settings(0, 0, 0);
    eng::ParentalGate gate;
    RatePopup popup(engine().settings(), gate);
    ASSERT_EQ(popup.show_if_due(), RateShow::Shown);
    popup.rate();
    EXPECT_TRUE(gate.is_open());
    EXPECT_TRUE(engine().screen().opened_urls.empty());
    pass_gate(gate);
    // The space in the package name must reach the address as %20.
    EXPECT_EQ(engine().screen().opened_urls,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.kids%20play"});
    EXPECT_FALSE(popup.showing());
    EXPECT_EQ(get(RatePopup::kDone), 1);
}

TEST_F(RatePopupTest, NotNowClosesAndStartsTheCountersAgain) {
    load_settings(1, 0, 1);
    eng::ParentalGate gate;
    RatePopup popup(engine().settings(), gate);
    set(RatePopup::kSessions, 5);
    set(RatePopup::kEvents, 5);
    bool closed = false;
    // The callback given here is run when the prompt closes, not when it appears.
    ASSERT_EQ(popup.show_if_due([&] { closed = true; }), RateShow::Shown);
    popup.not_now();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(popup.showing());
    // Both counters fall from 5 to 0, so they must reach their minimums anew before the prompt is
    // due again.
    EXPECT_EQ(get(RatePopup::kSessions), 0);
    EXPECT_EQ(get(RatePopup::kEvents), 0);
    EXPECT_TRUE(engine().screen().opened_urls.empty());
}

TEST_F(RatePopupTest, PanelButtonsWorkByTapAndAWrongGateAnswerOpensNothing) {
    load_camera_scene();
    load_settings(0, 0, 0);
    // Minimums of zero make the prompt due at once. The shared popup is used because the panel on
    // screen acts on that one.
    ASSERT_EQ(eng::services().rate_popup().show_if_due(), RateShow::Shown);
    step();
    tap({0.1f, 0.1f});  // the shade: swallowed
    EXPECT_TRUE(eng::services().rate_popup().showing());
    tap_rect(eng::RatePanel::kRate);
    ASSERT_TRUE(eng::services().gate().is_open());
    (void)eng::services().gate().press_digit(0);  // wrong: the gate closes, the prompt stays
    EXPECT_TRUE(eng::services().rate_popup().showing());
    run_for(eng::ParentalGate::kRefusalSeconds);  // the gate shakes its head first
    // The refusing gate still covers the prompt, so a tap on Not now before this point would not
    // reach it.
    step();
    tap_rect(eng::RatePanel::kNotNow);
    EXPECT_FALSE(eng::services().rate_popup().showing());
    EXPECT_TRUE(engine().screen().opened_urls.empty());
    EXPECT_EQ(game_presses(), 0);
}

class RateSessionsTest : public services_test::ServicesTest {
protected:
    // A data directory lets the settings outlive the engine; without it the second run would have
    // no stored count to add to.
    eng::EngineConfig config() override {
        auto c = ServicesTest::config();
        c.data_dir = temp_dir();
        return c;
    }
};

// Asking for the services twice in one run counts one session; the first call after a restart
// counts the next.
TEST_F(RateSessionsTest, EachRunCountsOneSessionInTheStoredSettings) {
    (void)eng::services();
    (void)eng::services();
    EXPECT_EQ(engine().settings().get(RatePopup::kSessions), 1);
    // The old engine must be gone before the new one is built. Assigning over it would build the
    // new one while the old still lives.
    engine_.reset();
    engine_ = std::make_unique<eng::Engine>(config(), eng::desktop::install());
    (void)eng::services();
    EXPECT_EQ(engine().settings().get(RatePopup::kSessions), 2);
}

}  // namespace
