/*
 * Sends text commands to a Driver over a small loaded scene and checks the JSON it answers. The
 * fixture loads the scene first, then builds the driver with a run_frame hook that advances the
 * engine by one kFrame. Each ask passes a line through handle and parses the reply, so an answer
 * that is not valid JSON throws and fails the test. The last test builds a second driver with more
 * hooks and sends it one line for each command name.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/automation/driver.hpp"
#include "engine/core/registry.hpp"
#include "support/engine_fixture.hpp"
#include "support/probe.hpp"

using nlohmann::json;
using testing_support::EngineTest;
using testing_support::kFrame;

namespace {

// The registration is given this variable's address, not its value, so it must live as long as the
// registry may read it. Nothing here changes it, which is why the tests can expect 7.
int g_counter = 7;
struct DriverStatics : eng::Component {};

class DriverTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SetUp runs before every test, but the registry is reached through a global function; the
        // static initialiser keeps the registration to once per process.
        static const bool registered = [] {
            eng::registry().add<DriverStatics>("DriverStatics").static_field("counter", &g_counter);
            return true;
        }();
        (void)registered;
        load_json(R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
          {"name": "Mark", "components": [{"type": "Sprite", "sprite": "common/star", "color": [1, 1, 1, 0.5],
             "sortingOrder": 55, "drawSize": [2, 1]}, {"type": "AudioSource", "clip": "click"}]},
          {"name": "Panel", "children": [{"name": "Hidden Button", "active": false,
             "components": [{"type": "Probe", "label": "b", "number": 3}]}]}
        ]})");
        eng::Driver::Hooks hooks;
        hooks.run_frame = [this] { engine().frame(kFrame); };
        driver_ = std::make_unique<eng::Driver>(engine(), hooks);
    }
    json ask(const std::string& line) { return json::parse(driver_->handle(line)); }
    std::unique_ptr<eng::Driver> driver_;
};

TEST_F(DriverTest, StepAndWaitAdvanceFramesAndAnswerTheClock) {
    json a = ask("step 3");
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["frame"], 3);
    a = ask("wait 0.5");
    // Half a second adds 30 frames to the 3 already run, which fits a kFrame of 1/60 s.
    EXPECT_EQ(a["frame"], 33);
    EXPECT_NEAR(a["time"].get<double>(), 33 * kFrame, 1e-9);
}

TEST_F(DriverTest, ObjLooksUpByNameAsTheGameDoesAndByPathSeeingHiddenObjects) {
    // The button is inactive in the scene, so its bare name finds nothing, while the path through
    // its parent does.
    EXPECT_EQ(ask("obj \"Hidden Button\"")["found"], false);
    json a = ask("obj \"Panel/Hidden Button\"");
    EXPECT_EQ(a["found"], true);
    EXPECT_EQ(a["active"], false);
    EXPECT_EQ(a["components"], json::array({"Probe"}));
    // This is the component's own flag, so it stays true although the object is inactive.
    EXPECT_EQ(a["enabled"]["Probe"], true);
    EXPECT_EQ(ask("obj Panel")["children"], json::array({"Hidden Button"}));
}

TEST_F(DriverTest, ObjReportsWhatItsComponentsKnow) {
    json a = ask("obj Mark");
    // The fourth number of the sprite's color. Order and size below come from its sortingOrder and
    // drawSize.
    EXPECT_FLOAT_EQ(a["alpha"].get<float>(), 0.5f);
    EXPECT_EQ(a["order"], 55);
    EXPECT_EQ(a["size"], json::array({2.0, 1.0}));
    EXPECT_EQ(a["playing"], false);
    EXPECT_FALSE(ask("obj Panel").contains("alpha"));  // left out where nothing applies
}

TEST_F(DriverTest, FieldStaticAndPrefsReadThroughTheRegistryAndSettings) {
    EXPECT_EQ(ask("field \"Panel/Hidden Button\" Probe.number")["value"], 3);
    EXPECT_EQ(ask("static DriverStatics.counter")["value"], 7);
    EXPECT_EQ(ask("setpref Lock 2")["value"], 2);
    EXPECT_EQ(ask("pref Lock")["value"], 2);
    // A key that was never set reads as 0 and is not an error.
    EXPECT_EQ(ask("pref Never")["value"], 0);
}

TEST_F(DriverTest, BadCommandsGetAnErrorAndTheDriverGoesOn) {
    // Some lines fail on their form, such as step -1 or the unclosed quote; others are well formed
    // but name something that does not exist, such as Nope.x or the scene Nowhere.
    const char* bad[] = {"", "bogus", "step x", "step -1", "wait", "wait nan", "obj", "field Panel Probe",
                         "field Panel Nope.x", "static Nope.x", "static Probe", "setpref Lock 1.5",
                         "setpref Lock 99999999999", "press 1", "press a b", "obj \"unclosed", "load ../etc/passwd",
                         "load Nowhere", "tree extra", "\xff\xfe"};
    for (const char* line : bad) {
        json a = ask(line);
        EXPECT_EQ(a["ok"], false) << line;
        EXPECT_TRUE(a.contains("error")) << line;
    }
    EXPECT_EQ(ask("obj \xff")["found"], false);  // stray bytes still give one valid JSON line
    EXPECT_EQ(ask("step")["ok"], true);
}

TEST_F(DriverTest, LogAnswersOnlyTheNewLines) {
    eng::debug_log("first");
    EXPECT_EQ(ask("log")["lines"].back(), "first");
    // The driver remembers how far it has read, so asking again with nothing logged in between
    // gives an empty list.
    EXPECT_TRUE(ask("log")["lines"].empty());
}

TEST_F(DriverTest, QuitEndsTheSession) {
    EXPECT_FALSE(driver_->quit_requested());
    // The command is still answered and only raises a flag; whoever feeds the driver has to look
    // at quit_requested and stop.
    ask("quit");
    EXPECT_TRUE(driver_->quit_requested());
}

}  // namespace

TEST_F(DriverTest, EveryCommandOfTheTableAnswersOneJsonLine) {
    eng::Driver::Hooks hooks;
    hooks.run_frame = [this] { engine().frame(kFrame); };
    hooks.sounds = [] { return std::vector<std::string>{}; };
    hooks.ads = [] { return std::string("{}"); };
    // A failed shot returns false and leaves its reason in why, which comes back below as the
    // answer's error.
    hooks.shot = [](const std::string&, std::string& why) {
        why = "no picture here";
        return false;
    };
    eng::Driver driver(engine(), hooks);
    const std::map<std::string_view, std::string> lines = {
        {"step", "step 2"}, {"wait", "wait 0.1"}, {"scene", "scene"}, {"load", "load Nowhere"},
        {"obj", "obj Mark"}, {"tree", "tree"}, {"field", "field Mark Sprite.sortingOrder"},
        {"static", "static DriverStatics.counter"}, {"press", "press 1 1"}, {"move", "move 2 2"},
        {"release", "release"}, {"back", "back"}, {"pref", "pref Lock"}, {"setpref", "setpref Lock 1"},
        {"log", "log"}, {"sounds", "sounds"}, {"ads", "ads"}, {"shot", "shot x.png"}, {"quit", "quit"}};
    for (std::string_view name : eng::Driver::command_names()) {
        // A command added to the driver without a line in the map stops here with its name, before
        // at() could throw.
        ASSERT_TRUE(lines.count(name)) << "no line for " << name;
        const json a = json::parse(driver.handle(lines.at(name)));
        EXPECT_TRUE(a.contains("ok")) << name;
        // Failing is allowed, as load Nowhere and the shot hook do, provided the error is a
        // string.
        if (a["ok"] == false) EXPECT_TRUE(a["error"].is_string()) << name;
    }
    // The quit line has been handled by now, and the driver goes on answering.
    EXPECT_EQ(json::parse(driver.handle("field Mark Sprite.sortingOrder"))["value"], 55);
    EXPECT_EQ(json::parse(driver.handle("shot x.png"))["error"], "no picture here");
    EXPECT_TRUE(driver.quit_requested());
}
