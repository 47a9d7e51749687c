/*
 * Runs the settings store against a real file in a temporary folder, covering a plain restart and
 * files that cannot be read. Each test drops one settings object and opens another on the same
 * path, so what the second reads has been through the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/log.hpp"
#include "engine/storage/settings.hpp"
#include "support/folder_fixture.hpp"

namespace fs = std::filesystem;
using testing_support::FolderTest;

namespace {

class SettingsTest : public FolderTest {
protected:
    std::string file() { return temp_dir() + "/settings.json"; }
    void write(const std::string& text) { std::ofstream(file()) << text; }
    int bad_copies() {
        int n = 0;
        for (auto& e : fs::directory_iterator(temp_dir()))
            if (e.path().filename().string().rfind("settings.json.bad-", 0) == 0) ++n;
        return n;
    }
};

TEST_F(SettingsTest, MissingKeyReadsZeroAndValuesSurviveARestart) {
    {
        eng::Settings s(file());
        EXPECT_EQ(s.get("Lock"), 0);
        EXPECT_FALSE(s.has("Lock"));
        s.set("Lock", 2);
        // A stored zero: get() gives 0 for it just as for a missing key, so only has() can tell
        // the two apart after the restart.
        s.set("ConsentSet", 0);
    }
    // No flush comes before this: closing the first object at the end of its block must be enough
    // to get the values to disk.
    eng::Settings again(file());
    EXPECT_EQ(again.get("Lock"), 2);
    EXPECT_TRUE(again.has("ConsentSet"));
    EXPECT_FALSE(fs::exists(file() + ".tmp"));  // the temporary went by rename
}

TEST_F(SettingsTest, UnreadableFileIsSetAsideReportedOnceAndReadAsEmpty) {
    // Not a JSON object at all (a value of the wrong type costs only its key: settings_values_test).
    const char* broken[] = {"{\"Lock\": ", "[1, 2]", "\x01\x02garbage", "\"Lock\"", "{\"Lock\": 1e309}"};
    for (const char* text : broken) {
        eng::log().clear();
        write(text);
        eng::Settings s(file());
        EXPECT_EQ(s.get("Lock"), 0) << text;
        EXPECT_FALSE(fs::exists(file())) << text;
        int errors = 0;
        for (auto& l : eng::log().lines()) errors += l.rfind("error: settings file", 0) == 0;
        EXPECT_EQ(errors, 1) << text;
        s.set("Lock", 1);  // and the game goes on saving
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(eng::Settings(file()).get("Lock"), 1);
        fs::remove(file());
    }
    // Looks for one copy at least, not one for each broken text.
    EXPECT_GE(bad_copies(), 1);
}

}  // namespace
