/*
 * Checks the helpers that switch a touch button with its collider and that show numbered hint
 * markers. The fixture loads the same small scene from JSON and steps it once before a test body
 * runs. Whether the button works is judged by its effect: a simulated press and release has to
 * leave one "c.Ping" in the probe's journal, which the tests read through tap_slide(). Component
 * flags are read as well, since a dead tap alone would not tell which of the two parts is off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/errors.hpp"
#include "engine/physics/collider.hpp"
#include "game/levels/common/stage.hpp"
#include "game/shell/touch_button.hpp"
#include "level_kit.hpp"
#include "support/pointer.hpp"
#include "support/engine_fixture.hpp"
#include "support/probe.hpp"

namespace {

using testing_support::Probe;

// An equipment button that sends "Ping" to the controller, a plain box with a collider only,
// and three hint markers, hidden.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Controller", "components": [{"type": "Probe", "label": "c"}]},
  {"name": "Slide", "position": [1, 1, 0], "components": [
    {"type": "Sprite", "sprite": "common/square"}, {"type": "BoxCollider"},
    {"type": "TouchButton", "targetObject": "Controller", "TouchUp": "Ping"}]},
  {"name": "Box", "position": [-3, 1, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Indicators", "children": [
    {"name": "Bin", "active": false}, {"name": "ToSlide", "active": false}, {"name": "ToSeeSaw", "active": false}]}
]})";

class StageTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        load_json(kScene);
        step();
    }
    // A child's tap on the slide; true when it reached the controller.
    bool tap_slide() {
        // Cleared first, or the Ping of an earlier tap in the same test would be counted again.
        Probe::journal().clear();
        testing_support::press_at({1, 1, 0});
        step();
        testing_support::release_at({1, 1, 0});
        run_for(0.6);
        // Exactly one entry is required, so a tap that sends its message twice fails just like one
        // that sends nothing.
        return std::ranges::count(Probe::journal(), std::string("c.Ping")) == 1;
    }
    bool collider_on(const std::string& name) { return obj(name).get<eng::Collider>().enabled(); }
    bool button_on() { return obj("Slide").get<game::TouchButton>().enabled(); }
};

TEST_F(StageTest, TappableSwitchesTheButtonAndItsColliderTogether) {
    ASSERT_TRUE(tap_slide());
    game::level::set_tappable("Slide", false);
    EXPECT_FALSE(button_on());
    EXPECT_FALSE(collider_on("Slide"));
    EXPECT_FALSE(tap_slide());

    // Switched off by name above and back on by object here, which covers both ways to call the
    // helper.
    game::level::set_tappable(obj("Slide"), true);
    EXPECT_TRUE(collider_on("Slide"));
    EXPECT_TRUE(tap_slide());
}

TEST_F(StageTest, TheButtonAloneLeavesTheColliderAsItIs) {
    game::level::set_button_enabled("Slide", false);
    // The collider is still on, so the dead tap that follows is due to the button alone.
    EXPECT_TRUE(collider_on("Slide"));
    EXPECT_FALSE(tap_slide());
    game::level::set_button_enabled("Slide", true);
    EXPECT_TRUE(tap_slide());
}

TEST_F(StageTest, WithoutATouchButtonNothingChangesAndTheStepEnds) {
    EXPECT_THROW(game::level::set_tappable("Box", false), eng::MissingError);
    // The box does have a collider; it must still be on, so the missing button has to be found
    // before anything is switched.
    EXPECT_TRUE(collider_on("Box"));
    EXPECT_THROW(game::level::set_tappable("NoSuchThing", true), eng::MissingError);
}

TEST_F(StageTest, IndicatorsShowAndHideOneMarkerByNumber) {
    game::level::show_indicator(1);
    game::level::show_indicator(2);
    // Numbers count the children of "Indicators" from 0: Bin is 0, ToSlide 1 and ToSeeSaw 2.
    // Hiding 1 must leave 2 showing.
    game::level::hide_indicator(1);
    EXPECT_FALSE(obj("Indicators/Bin").active_self());
    EXPECT_FALSE(obj("Indicators/ToSlide").active_self());
    EXPECT_TRUE(obj("Indicators/ToSeeSaw").active_self());

    // With three markers the valid numbers are 0 to 2, so 3 is the first past the end and -1 the
    // first below.
    EXPECT_THROW(game::level::show_indicator(3), eng::MissingError);
    EXPECT_THROW(game::level::show_indicator(-1), eng::MissingError);
}

}  // namespace
