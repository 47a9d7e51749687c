#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/log.hpp"
#include "engine/storage/settings.hpp"
#include "support/engine_fixture.hpp"

namespace fs = std::filesystem;
using testing_support::EngineTest;

namespace {

class SettingsKeysTest : public EngineTest {
protected:
    std::string file() { return temp_dir() + "/settings.json"; }
};

TEST_F(SettingsKeysTest, AKeyThatCannotBeStoredIsRefusedAndLaterWritesStillLand) {
    // A stray byte, a cut sequence, a lone surrogate, an overlong slash: none can go in a JSON file.
    const std::string bad_keys[] = {"\xff", "Lock\xc3", "\xed\xa0\x80", "\xc0\xaf"};
    eng::Settings settings(file());
    settings.set("Lock", 1);
    int lock = 2;
    for (const std::string& key : bad_keys) {
        eng::log().clear();
        EXPECT_FALSE(settings.set(key, 5));
        EXPECT_FALSE(settings.has(key));
        EXPECT_EQ(settings.get(key), 0);
        EXPECT_TRUE(eng::log().contains("error: settings key")) << "the refusal is reported";
        EXPECT_TRUE(settings.set("Lock", lock));
        const eng::Settings reread(file());
        EXPECT_EQ(reread.get("Lock"), lock);
        EXPECT_EQ(reread.values(), settings.values());
        ++lock;
    }
    EXPECT_TRUE(settings.flush());
}

TEST_F(SettingsKeysTest, AWriteThatFailsLeavesMemoryAsTheFileIs) {
    const std::string dir = temp_dir() + "/data";
    fs::create_directory(dir);
    eng::Settings settings(dir + "/settings.json");
    ASSERT_TRUE(settings.set("Lock", 1));
    fs::remove_all(dir);  // from now on every write fails
    EXPECT_FALSE(settings.set("Lock", 2));
    EXPECT_FALSE(settings.set("Fresh", 3));
    EXPECT_EQ(settings.get("Lock"), 1);
    EXPECT_FALSE(settings.has("Fresh"));
    fs::create_directory(dir);  // the disk is back: what memory holds is what lands
    EXPECT_TRUE(settings.set("Fresh", 4));
    EXPECT_EQ(eng::Settings(dir + "/settings.json").values(), settings.values());
}

}  // namespace
