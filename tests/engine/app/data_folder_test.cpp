/*
 * Checks which data folder follows from XDG_DATA_HOME and HOME, over a table of made-up
 * environments passed in as a lookup function, so no real variable has to be set.
 */
#include "engine/app/data_folder.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

TEST(DataFolderTest, AnEmptyOrRelativeValueCountsAsUnsetAndWithNoneProgressHasNoFolder) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::optional<std::string> folder;
    };
    const std::string game = "/PlaygroundHelper/PlaygroundHelper";
    const Case cases[] = {
        {"both set", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/sam"}}, "/data" + game},
        {"only HOME", {{"HOME", "/home/sam"}}, "/home/sam/.local/share" + game},
        {"an empty XDG_DATA_HOME", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/sam"}}, "/home/sam/.local/share" + game},
        {"a relative XDG_DATA_HOME", {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/sam/"}}, "/home/sam/.local/share" + game},
        {"no HOME", {}, std::nullopt},
        {"an empty HOME", {{"HOME", ""}}, std::nullopt},
        {"a relative HOME", {{"HOME", "."}}, std::nullopt},
        {"both empty", {{"XDG_DATA_HOME", ""}, {"HOME", ""}}, std::nullopt},
        {"a trailing slash", {{"XDG_DATA_HOME", "/data//"}}, "/data" + game},
    };
    for (const Case& c : cases) {
        // An absent name gives nullptr and a set but empty one gives "", so both kinds of unset
        // reach the function. The pointer stays good because c.env outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        // Compares optionals: nullopt means no folder at all, which an empty path would not match.
        EXPECT_EQ(eng::xdg_data_folder(lookup), c.folder) << c.name;
    }
}

}  // namespace
