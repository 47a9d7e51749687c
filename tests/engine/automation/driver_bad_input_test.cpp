/*
 * Sends the driver names and keys made of bytes that cannot be used, and checks that each is
 * refused with an ordinary JSON answer while the scene, later commands and the settings keep
 * working.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/engine.hpp"
#include "engine/automation/driver.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support//engine_fixture.hpp"

using nlohmann::json;
using testing_support::EngineTest;
using testing_support::kFrame;

namespace {

class DriverBadInputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().scenes().read_build_list();
        engine().scenes().load_now("Loading");
        eng::Driver::Hooks hooks;
        // The driver moves time only through this hook. The lambda holds the fixture's this, and
        // the fixture owns the driver, so the pointer stays good while the driver lives.
        hooks.run_frame = [this] { engine().frame(kFrame); };
        driver_ = std::make_unique<eng::Driver>(engine(), hooks);
    }
    json ask(const std::string& line) { return json::parse(driver_->handle(line)); }
    std::unique_ptr<eng::Driver> driver_;
};

TEST_F(DriverBadInputTest, ANameWithANulIsRefusedAndTheGameGoesOn) {
    // The explicit lengths keep the NUL bytes; built from the literal alone, each string would end
    // at its first NUL.
    const std::string lines[] = {std::string("load \0", 6), std::string("load \"\0\"", 8), std::string("load Ground\0", 12),
                                 std::string("load \0Ground", 12)};
    for (const std::string& line : lines) {
        EXPECT_EQ(ask(line)["ok"], false) << line.size();
        // The step runs a real frame, so a scene change or fatal error left behind by the refused
        // load would show.
        const json step = ask("step");
        EXPECT_EQ(step["ok"], true) << step.dump();
        EXPECT_EQ(step["scene"], "Loading");
        EXPECT_EQ(engine().fatal_error(), "");
    }
}

TEST_F(DriverBadInputTest, ASettingThatCannotBeStoredIsRefusedAndLaterOnesStillLand) {
    // The bytes ff fe are not valid UTF-8. The refused key then reads as 0, as an unset one does,
    // and the final flush must still succeed with Lock stored.
    EXPECT_EQ(ask("setpref \"\xff\xfe\" 1")["ok"], false);
    EXPECT_EQ(ask("pref \"\xff\xfe\"")["value"], 0);
    EXPECT_EQ(ask("setpref Lock 3")["ok"], true);
    EXPECT_EQ(ask("pref Lock")["value"], 3);
    EXPECT_TRUE(engine().settings().flush());
}

}  // namespace
