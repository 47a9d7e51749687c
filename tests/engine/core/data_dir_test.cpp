/*
 * Runs the core against a data folder named in its config and checks where the settings end up.
 * One test builds its own engines on a nested path and reads the value back through a second
 * engine. The other replaces the fixture's engine with one on the temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.hpp"
#include "support/core_fixture.hpp"

namespace fs = std::filesystem;
using testing_support::CoreTest;

namespace {

class DataDirTest : public CoreTest {};

TEST_F(DataDirTest, AMissingDataFolderIsCreatedWithItsParentsAndSettingsLandThere) {
    eng::EngineConfig c = config();
    c.data_dir = temp_dir() + "/first/run/data";
    {
        // The inner scope ends this engine before the file is looked for and before another opens
        // the same folder.
        eng::EngineCore fresh(c);
        EXPECT_TRUE(fresh.settings().set("Lock", 2));
    }
    EXPECT_TRUE(fs::is_regular_file(c.data_dir + "/settings.json"));
    EXPECT_FALSE(eng::log().contains("error:"));
    eng::EngineCore next(c);
    EXPECT_EQ(next.settings().get("Lock"), 2);
}

// The settings of the core's own run, kept in the data folder it is given.
class SettingsTest : public CoreTest {};

TEST_F(SettingsTest, EngineKeepsSettingsInTheDataFolder) {
    // Assigning alone would construct the new engine while the old one still lived.
    engine_.reset();
    eng::EngineConfig c = config();
    c.data_dir = temp_dir();
    engine_ = std::make_unique<eng::EngineCore>(c);
    eng::settings().set("Lock", 1);
    // The engine is still running when the file is checked, so the write is forced here.
    ASSERT_TRUE(eng::settings().flush());
    EXPECT_TRUE(fs::exists(temp_dir() + "/settings.json"));
}

}  // namespace
