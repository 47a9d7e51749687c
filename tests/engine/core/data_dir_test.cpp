#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "support/engine_fixture.hpp"

namespace fs = std::filesystem;
using testing_support::EngineTest;

namespace {

class DataDirTest : public EngineTest {};

TEST_F(DataDirTest, AMissingDataFolderIsCreatedWithItsParentsAndSettingsLandThere) {
    eng::EngineConfig c = config();
    c.data_dir = temp_dir() + "/first/run/data";
    {
        eng::Engine fresh(c, eng::desktop::install());
        EXPECT_TRUE(fresh.settings().set("Lock", 2));
    }
    EXPECT_TRUE(fs::is_regular_file(c.data_dir + "/settings.json"));
    EXPECT_FALSE(eng::log().contains("error:"));
    eng::Engine next(c, eng::desktop::install());
    EXPECT_EQ(next.settings().get("Lock"), 2);
}

}  // namespace
