/*
 * Tries eng::font_file against a real temporary folder: a path naming an existing regular file
 * comes back unchanged, while a missing path, a folder or an empty string gives the Quicksand copy
 * under the assets folder.
 */
#include "engine/render/font_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The system's font wins where it is a file; anything else leaves the game's own copy.
TEST(FontFileTest, TheSystemsFontWhereItIsAFileElseTheBundledCopy) {
    const fs::path dir = fs::temp_directory_path() / "playground-font-test";
    fs::remove_all(dir);
    // A folder with a font's extension: the path exists but is not a file, so a bare existence
    // test would choose it.
    fs::create_directories(dir / "fonts-folder.ttf");
    std::ofstream(dir / "Quicksand-Bold.ttf") << "font";
    const std::string assets = "/game/assets";
    const std::string bundled = "/game/assets/fonts/Quicksand-Bold.ttf";
    struct Case {
        std::string system_font;
        std::string chosen;
    };
    const Case cases[] = {
        {(dir / "Quicksand-Bold.ttf").string(), (dir / "Quicksand-Bold.ttf").string()},
        {(dir / "missing.ttf").string(), bundled},
        {(dir / "fonts-folder.ttf").string(), bundled},
        {"", bundled},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::font_file(assets, c.system_font), c.chosen) << c.system_font;
    fs::remove_all(dir);
}

}  // namespace
