// The child's progress as the level select finds it, from settings files as they come from
// outside (an older or newer version, an edit by hand) and on a disk that refuses to save.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "frontend_kit.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/shell/touch_button.hpp"

namespace fs = std::filesystem;

namespace {

class SavedProgressTest : public frontend_test::FrontendTest {
protected:
    eng::EngineConfig config() override {
        eng::EngineConfig c = FrontendTest::config();
        c.data_dir = temp_dir();
        fs::create_directories(c.data_dir);
        if (!stored_.empty()) std::ofstream(file(), std::ios::binary) << stored_;
        c.save_settings = save_;
        return c;
    }
    // A fresh run that starts with settings.json holding `text`.
    void start_with(const std::string& text, eng::SaveFile save = nullptr) {
        TearDown();
        stored_ = text;
        save_ = std::move(save);
        SetUp();
    }
    std::string file() { return temp_dir() + "/settings.json"; }
    nlohmann::json on_disk() {
        std::ifstream in(file());
        return nlohmann::json::parse(in);
    }
    // The level select, reached from the menu as the child reaches it.
    void open_level_select() {
        load_scene("1Mainmenu");
        step();
        run_for(1.0);
        load_scene("5Selection");
        step();
    }
    bool card_open(const std::string& button) { return obj("Levels/" + button).get<game::TouchButton>().enabled(); }

    static std::string fixture(const std::string& name) {
        std::ifstream in(std::string(PLAYGROUND_FIXTURES_DIR) + "/settings/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string stored_;
    eng::SaveFile save_;
};

// One key of a type this version does not write (or a whole number written as 3.0) costs
// nothing else: the unlocks stay, and the level select's first-visit write never lowers them.
TEST_F(SavedProgressTest, ASettingsFileWithAValueOfAnotherTypeKeepsTheChildsProgress) {
    for (const char* name : {"settings_extra_float_key.json", "settings_extra_string_key.json",
                             "settings_lock_float.json"}) {
        SCOPED_TRACE(name);
        start_with(fixture(name));
        EXPECT_EQ(engine().settings().get("Lock"), 3);
        open_level_select();
        EXPECT_TRUE(card_open("CleaningBtn"));
        EXPECT_TRUE(card_open("RepairingBtn"));
        ASSERT_TRUE(engine().settings().flush());
        EXPECT_EQ(on_disk()["Lock"], 3);
        EXPECT_EQ(engine().settings().get("Lock"), 3);
    }
}

// A finished level's unlock holds for the rest of the run on a full disk, and reaches the disk
// once it has room again.
TEST_F(SavedProgressTest, AnUnlockTheDiskRefusesStaysForTheRunAndIsSavedWhenThereIsRoom) {
    std::atomic<bool> full{true};
    std::atomic<int> refused{0};
    start_with("{\"Lock\": 0}", [&](const std::string& path, std::string_view text, std::string& why) {
        if (full) {
            ++refused;
            why = "No space left on device";
            return false;
        }
        return eng::save_file_atomically(path, text, why);
    });
    game::level::raise_lock(1);
    open_level_select();
    EXPECT_TRUE(card_open("CleaningBtn"));
    EXPECT_FALSE(card_open("RepairingBtn"));
    EXPECT_FALSE(engine().settings().flush());
    EXPECT_GE(refused, 1);
    EXPECT_TRUE(logged("settings could not be saved"));
    EXPECT_EQ(on_disk()["Lock"], 0);

    full = false;
    EXPECT_TRUE(engine().settings().flush());
    EXPECT_EQ(on_disk()["Lock"], 1);
}

}  // namespace
