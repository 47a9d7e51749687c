#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/storage/settings.hpp"
#include "support/folder_fixture.hpp"

namespace fs = std::filesystem;
using testing_support::FolderTest;

namespace {

int lines_with(const std::string& text) {
    int n = 0;
    for (const auto& l : eng::log().lines()) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// Stands for a disk that refuses the first `failures` saves. The writer thread calls it; the
// test reads what it saw after a flush, which waits for that thread.
struct FlakyDisk {
    int failures = 0;
    std::vector<std::string> saved;  // every text it was handed, refused ones too
    eng::SaveFile saver() {
        return [this](const std::string&, std::string_view text, std::string& why) {
            saved.emplace_back(text);
            if (static_cast<int>(saved.size()) <= failures) {
                why = "No space left on device";
                return false;
            }
            return true;
        };
    }
    nlohmann::json last() const { return nlohmann::json::parse(saved.back()); }
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SettingsFullDiskTest : public FolderTest {
protected:
    std::string file() { return temp_dir() + "/settings.json"; }
};

// A refused save keeps the value for the run (a finished level stays unlocked), says so once, and
// is tried again, with everything memory holds, at flush and at the next change.
TEST_F(SettingsFullDiskTest, AValueTheDiskRefusesIsKeptForTheRunAndSavedAgainLater) {
    FlakyDisk disk{2};
    eng::Settings settings(file(), disk.saver());
    EXPECT_TRUE(settings.set("Lock", 1));
    EXPECT_FALSE(settings.flush()) << "refused, and refused again when flush tries once more";
    EXPECT_EQ(disk.saved.size(), 2u);
    EXPECT_EQ(settings.get("Lock"), 1);
    EXPECT_EQ(lines_with("error: settings could not be saved to " + file() + " (No space left on device)"), 1)
        << "said once while the disk stays full";

    EXPECT_TRUE(settings.set("ConsentSet", 0));
    EXPECT_TRUE(settings.flush());
    ASSERT_EQ(disk.saved.size(), 3u);
    EXPECT_EQ(disk.last(), (nlohmann::json{{"ConsentSet", 0}, {"Lock", 1}}));
    EXPECT_EQ(lines_with("settings saved to " + file() + " again"), 1);
    EXPECT_TRUE(settings.flush());
    EXPECT_EQ(disk.saved.size(), 3u) << "nothing left to save";
}

// The real writer on a real refusal: the temporary beside the file is a link to /dev/full. What
// the file held after each save is taken by a wrapper around the writer.
TEST_F(SettingsFullDiskTest, TheFileKeepsItsLastWholeContentsWhenTheDiskIsFull) {
    std::vector<std::string> after;  // the file after each save, from the writer thread
    eng::Settings settings(file(), [&](const std::string& path, std::string_view text, std::string& why) {
        const bool ok = eng::save_file_atomically(path, text, why);
        after.push_back(contents(path));
        return ok;
    });
    ASSERT_TRUE(settings.set("Lock", 1));
    ASSERT_TRUE(settings.flush());
    fs::create_symlink("/dev/full", file() + ".tmp");
    eng::log().clear();
    EXPECT_TRUE(settings.set("Lock", 2));
    EXPECT_TRUE(settings.flush()) << "the refused temporary is gone, so the second try lands";
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(after[1]), (nlohmann::json{{"Lock", 1}})) << "the refused save left the file whole";
    EXPECT_EQ(nlohmann::json::parse(after[2]), (nlohmann::json{{"Lock", 2}}));
    EXPECT_EQ(lines_with("No space left on device"), 1);
    EXPECT_EQ(settings.get("Lock"), 2);
}

TEST_F(SettingsFullDiskTest, AFolderThatVanishesKeepsTheValuesAndTheyLandWhenItIsBack) {
    const std::string dir = temp_dir() + "/data";
    fs::create_directory(dir);
    eng::Settings settings(dir + "/settings.json");
    ASSERT_TRUE(settings.set("Lock", 1));
    ASSERT_TRUE(settings.flush());
    fs::remove_all(dir);  // from now on every write fails
    EXPECT_TRUE(settings.set("Lock", 2));
    EXPECT_TRUE(settings.set("Fresh", 3));
    EXPECT_EQ(settings.get("Lock"), 2);
    EXPECT_EQ(settings.get("Fresh"), 3);
    EXPECT_FALSE(settings.flush());
    fs::create_directory(dir);  // the disk is back: what memory holds is what lands
    EXPECT_TRUE(settings.flush());
    EXPECT_EQ(eng::Settings(dir + "/settings.json").values(), settings.values());
}

}  // namespace
