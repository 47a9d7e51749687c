/*
 * Checks that a settings key which is not valid UTF-8 is refused when it is set, so that one bad
 * key cannot spoil the saves that follow it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/log.hpp"
#include "engine/storage/settings.hpp"
#include "support/folder_fixture.hpp"

namespace fs = std::filesystem;
using testing_support::FolderTest;

namespace {

class SettingsKeysTest : public FolderTest {
protected:
    std::string file() { return temp_dir() + "/settings.json"; }
};

TEST_F(SettingsKeysTest, AKeyThatCannotBeStoredIsRefusedAndLaterWritesStillLand) {
    // A stray byte, a cut sequence, a lone surrogate, an overlong slash: none can go in a JSON file.
    const std::string bad_keys[] = {"\xff", "Lock\xc3", "\xed\xa0\x80", "\xc0\xaf"};
    eng::Settings settings(file());
    settings.set("Lock", 1);
    // Grows by one each pass (2, 3, 4, 5), so the value reread from the file can only come from
    // that pass's own save, not from an earlier one.
    int lock = 2;
    for (const std::string& key : bad_keys) {
        eng::log().clear();
        EXPECT_FALSE(settings.set(key, 5));
        EXPECT_FALSE(settings.has(key));
        EXPECT_EQ(settings.get(key), 0);
        EXPECT_TRUE(eng::log().contains("error: settings key")) << "the refusal is reported";
        EXPECT_TRUE(settings.set("Lock", lock));
        ASSERT_TRUE(settings.flush());
        const eng::Settings reread(file());
        EXPECT_EQ(reread.get("Lock"), lock);
        EXPECT_EQ(reread.values(), settings.values());
        ++lock;
    }
    // The refusals must not leave a failed save behind either.
    EXPECT_TRUE(settings.flush());
}

}  // namespace
