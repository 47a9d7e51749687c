#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/automation/driver.hpp"
#include "engine/scene/scene_manager.hpp"
#include "automation_fixture.hpp"

using nlohmann::json;
using testing_support::kFrame;

namespace {

// A scenes folder of its own: the build list, two scenes that load, and files that sit beside
// them without being scenes a load can build.
class DriverLoadTest : public automation_test::AutomationLevelTest {
protected:
    eng::EngineConfig config() override {
        eng::EngineConfig c = AutomationLevelTest::config();
        const std::filesystem::path scenes = std::filesystem::path(temp_dir()) / "scenes";
        std::filesystem::create_directories(scenes);
        auto write = [&](const char* name, const char* text) { std::ofstream(scenes / name) << text; };
        const char* camera = R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})";
        write("scenes.json", R"({"boot": "First", "build": ["First", "Second", "Listed"]})");
        write("First.json", camera);
        write("Second.json", camera);
        write("Broken.json", R"({"objects": [{"name": "Cut off")");
        write("Strange.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchComponent"}]}]})");
        c.assets_dir = temp_dir();
        return c;
    }
    void SetUp() override {
        AutomationLevelTest::SetUp();
        scenes().read_build_list();
        scenes().load_now("First");
        eng::Driver::Hooks hooks;
        hooks.run_frame = [this] { engine().frame(kFrame); };
        driver_ = std::make_unique<eng::Driver>(engine(), hooks);
    }
    json ask(const std::string& line) { return json::parse(driver_->handle(line)); }
    std::unique_ptr<eng::Driver> driver_;
};

TEST_F(DriverLoadTest, ALoadThatCouldNotHappenIsRefusedBeforeItsAnswerAndTheGameGoesOn) {
    struct Case {
        const char* name;
        const char* error_names;  // what the refusal must mention
    };
    const Case cases[] = {
        {"scenes", "scenes.json"},       // the build list itself sits in the scenes folder
        {"Broken", "Broken.json"},       // a file cut short
        {"Strange", "NoSuchComponent"},  // a component the game does not have
        {"Listed", "build list"},        // in the build list, with no file
        {"Nowhere", "Nowhere"},
    };
    for (const Case& c : cases) {
        const json answer = ask(std::string("load ") + c.name);
        EXPECT_EQ(answer["ok"], false) << c.name << ": " << answer.dump();
        EXPECT_NE(answer.value("error", "").find(c.error_names), std::string::npos) << c.name << ": " << answer.dump();
        const json step = ask("step 2");
        EXPECT_EQ(step["ok"], true) << c.name << ": " << step.dump();
        EXPECT_EQ(step["scene"], "First") << c.name;
        EXPECT_EQ(engine().fatal_error(), "") << c.name;
    }
}

TEST_F(DriverLoadTest, ASceneThatLoadsIsAnsweredOkAndLoadedAtTheNextFrame) {
    EXPECT_EQ(ask("load Second")["ok"], true);
    EXPECT_EQ(ask("step")["scene"], "Second");
}

}  // namespace
