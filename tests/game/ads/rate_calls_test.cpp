/*
 * Runs the rate prompt calls against a small scene built from JSON and checks the returned result,
 * the collider of boxcol and whether the prompt is showing. The session and event counters are
 * written straight into the engine's settings, so a prompt becomes due without any play. The
 * collider follows the outcome: on when shown, off when not due, untouched when the scene has no
 * settings object.
 */
#include "game/ads/rate_calls.hpp"

#include <gtest/gtest.h>

#include "support/services_test_kit.hpp"
#include "engine/physics/collider.hpp"

namespace {

class RateCallsTest : public services_test::ServicesTest {
protected:
    void load(bool with_settings, bool collider_enabled) {
        std::string objects = R"({"name": "boxcol", "components": [{"type": "BoxCollider", "enabled": )" +
                              std::string(collider_enabled ? "true" : "false") + "}]}";
        if (with_settings)
            objects += R"(, {"name": "RateSettings", "components": [{"type": "RatePopupSettings", "minSessions": 2,
                           "minPlaySeconds": 0, "minCustomEvents": 1}]})";
        load_json(R"({"objects": [)" + objects + "]}");
    }
    bool collider_on() { return obj("boxcol").get<eng::BoxCollider>().enabled(); }
};

TEST_F(RateCallsTest, ShowIfDueSwitchesTheBoxColliderOfBoxcol) {
    struct Case {
        const char* name;
        bool settings, starts_enabled;
        int sessions, events;
        eng::RateShow result;
        bool ends_enabled;
    };
    const Case cases[] = {
        {"due: shown, collider on", true, false, 2, 1, eng::RateShow::Shown, true},
        {"not due: collider off", true, true, 2, 0, eng::RateShow::NotDue, false},
        {"no settings: left as it was (off)", false, false, 9, 9, eng::RateShow::NoSettings, false},
        {"no settings: left as it was (on)", false, true, 9, 9, eng::RateShow::NoSettings, true},
    };
    for (const Case& c : cases) {
        // The old engine is destroyed first; the assignment alone would build the new one while
        // the old still lived.
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>(config(), eng::desktop::install());
        (void)eng::services();  // this run's session
        // The scene asks for 2 sessions and 1 event, so 2 and 1 are just enough, while 2 and 0
        // fall one event short.
        engine().settings().set(eng::RatePopup::kSessions, c.sessions);
        engine().settings().set(eng::RatePopup::kEvents, c.events);
        load(c.settings, c.starts_enabled);
        step();
        EXPECT_EQ(game::rate_popup_show_if_due(), c.result) << c.name;
        EXPECT_EQ(collider_on(), c.ends_enabled) << c.name;
        EXPECT_EQ(eng::services().rate_popup().showing(), c.result == eng::RateShow::Shown) << c.name;
    }
}

TEST_F(RateCallsTest, CountingACustomEventMakesThePromptDue) {
    load(true, false);
    // Sessions are past the minimum of 2, so the missing event is what holds the prompt back.
    engine().settings().set(eng::RatePopup::kSessions, 5);
    EXPECT_EQ(game::rate_popup_show_if_due(), eng::RateShow::NotDue);
    game::rate_popup_count_custom_event();
    EXPECT_EQ(engine().settings().get(eng::RatePopup::kEvents), 1);
    EXPECT_EQ(game::rate_popup_show_if_due(), eng::RateShow::Shown);
    EXPECT_TRUE(collider_on());
}

}  // namespace
