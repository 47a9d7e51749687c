/*
 * Checks how settings files with values of mixed kinds are read. Each case writes a file, opens
 * it, and compares three things: the values read, the errors logged and the copy set aside. It
 * then opens the file a second time to see that the first run left nothing more to report. The log
 * is shared by the whole process and the folder by all cases, so both are emptied between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/storage/settings.hpp"
#include "support/folder_fixture.hpp"

namespace fs = std::filesystem;
using testing_support::FolderTest;

namespace {

// Reads in binary so that the copy can be compared with the original byte for byte, with no line
// ending translated.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string fixture(const std::string& name) {
    return read_text(std::string(PLAYGROUND_FIXTURES_DIR) + "/settings/" + name);
}

class SettingsValuesTest : public FolderTest {
protected:
    std::string file() { return temp_dir() + "/settings.json"; }
    // Gives full paths, because the log line that names a copy is matched against the path as
    // well.
    std::vector<std::string> copies() {
        std::vector<std::string> found;
        for (auto& e : fs::directory_iterator(temp_dir()))
            if (e.path().filename().string().rfind("settings.json.bad-", 0) == 0) found.push_back(e.path().string());
        return found;
    }
    // Counts lines, not occurrences: a line that holds the text twice still adds one.
    static int lines_with(const std::string& text) {
        int n = 0;
        for (const auto& l : eng::log().lines()) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

// A value of the wrong type costs only its own key: the others are read, the dropped key is
// named once, and the file as it was stays beside it for a grown-up.
TEST_F(SettingsValuesTest, AValueThatIsNotAWholeNumberReadsAsMissingAndTheRestIsKept) {
    struct Case {
        std::string name, text;
        std::map<std::string, int> read;
        // The keys with their JSON quotes, as the log line shows them. Empty means that the file
        // is accepted whole and no copy is made.
        std::vector<std::string> dropped;
    };
    // What counts is the value, not how it is written: -7.0 reads as -7 and 1e3 as 1000, while 2.5
    // is dropped. The big numbers would look harmless if merely cut to 32 bits: 4294967296 would
    // become 0 and -2147483649 would become 2147483647.
    const Case cases[] = {
        {"a float beside", fixture("settings_extra_float_key.json"), {{"Lock", 3}, {"ConsentSet", 1}}, {"\"Volume\""}},
        {"a string beside", fixture("settings_extra_string_key.json"), {{"Lock", 3}, {"ConsentSet", 1}}, {"\"Name\""}},
        {"progress as a float", fixture("settings_lock_float.json"), {{"Lock", 3}}, {}},
        {"progress as a string", R"({"Lock": "2", "audio.musicOff": 1})", {{"audio.musicOff", 1}}, {"\"Lock\""}},
        {"every other kind",
         R"({"Lock": 3000000000, "Big": 4294967296, "Huge": 18446744073709551615, "Low": -2147483649,
             "Obj": {"a": 1}, "List": [1], "Flag": true, "None": null, "Half": 2.5, "Min": -2147483648,
             "Max": 2147483647, "Back": -7.0, "Exp": 1e3, "Zero": -0.0})",
         {{"Min", -2147483648}, {"Max", 2147483647}, {"Back", -7}, {"Exp", 1000}, {"Zero", 0}},
         {"\"Lock\"", "\"Big\"", "\"Huge\"", "\"Low\"", "\"Obj\"", "\"List\"", "\"Flag\"", "\"None\"", "\"Half\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies from the case before would upset the count of exactly one below.
        for (const std::string& old : copies()) fs::remove(old);
        std::ofstream(file(), std::ios::binary) << c.text;
        eng::log().clear();

        {
            eng::Settings settings(file());
            EXPECT_EQ(settings.values(), c.read);
            ASSERT_TRUE(settings.flush());
        }
        for (const std::string& key : c.dropped) EXPECT_EQ(lines_with("error: settings file " + file() + ": " + key), 1) << key;
        // The total must match too, so a key dropped without being listed in the case also fails.
        EXPECT_EQ(lines_with("not a whole 32-bit number"), static_cast<int>(c.dropped.size()));
        const std::vector<std::string> kept = copies();
        if (c.dropped.empty()) {
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(lines_with("error:"), 0);
        } else {
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(read_text(kept[0]), c.text) << "the copy is the file as it was";
            EXPECT_EQ(lines_with("kept as " + kept[0]), 1);
        }

        // The next start reads the same, with nothing more to report or copy.
        eng::log().clear();
        // A new object on the same path, so the result rests on what the first run left on disk.
        EXPECT_EQ(eng::Settings(file()).values(), c.read);
        EXPECT_EQ(lines_with("error:"), 0);
        EXPECT_EQ(copies().size(), kept.size());
    }
}

}  // namespace
