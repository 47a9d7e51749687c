#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/log.hpp"
#include "engine/storage/settings.hpp"
#include "support/folder_fixture.hpp"

namespace fs = std::filesystem;
using testing_support::FolderTest;

namespace {

class SettingsFileKindsTest : public FolderTest {
protected:
    std::string file() { return temp_dir() + "/settings.json"; }
    std::vector<fs::path> set_aside() {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(temp_dir()))
            if (e.path().filename().string().rfind("settings.json.bad-", 0) == 0) found.push_back(e.path());
        return found;
    }
    static std::string padded(std::size_t size) {
        std::string text = "{\"Lock\": 2}";
        text.resize(size, ' ');
        return text;
    }
};

// Only a regular file is read, and only up to the cap: a pipe would block the start for ever,
// /dev/zero would be read until memory ran out. What is refused is moved aside as it is.
TEST_F(SettingsFileKindsTest, OnlyARegularFileWithinTheCapIsReadAndAnythingElseIsSetAside) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        fs::file_type kept_as;
    };
    const Case refused[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, fs::file_type::symlink},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, fs::file_type::directory},
        {"a file over the cap",
         [](const std::string& p) { std::ofstream(p, std::ios::binary) << padded(eng::kMaxSettingsBytes + 1); },
         fs::file_type::regular},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        for (const fs::path& old : set_aside()) fs::remove_all(old);
        c.make(file());
        eng::log().clear();
        eng::Settings settings(file());
        EXPECT_TRUE(settings.values().empty());
        EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
        const std::vector<fs::path> aside = set_aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::symlink_status(aside[0]).type(), c.kept_as) << "moved aside as it was";
        int errors = 0;
        for (const auto& l : eng::log().lines()) errors += l.rfind("error: settings file " + file(), 0) == 0;
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(settings.set("Lock", 1));  // and the game goes on saving, to a plain file
        ASSERT_TRUE(settings.flush());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
        EXPECT_EQ(eng::Settings(file()).get("Lock"), 1);
        fs::remove(file());
    }
    // Right at the cap is still a settings file.
    std::ofstream(file(), std::ios::binary) << padded(eng::kMaxSettingsBytes);
    EXPECT_EQ(eng::Settings(file()).get("Lock"), 2);
}

}  // namespace
