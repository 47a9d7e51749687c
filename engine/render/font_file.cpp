/*
 * Picks the font's path, preferring the system's file; the path among the assets is returned
 * without a check that it exists.
 */
#include "engine/render/font_file.hpp"

#include <filesystem>
#include <system_error>

namespace eng {

std::string font_file(const std::string& assets_dir) { return font_file(assets_dir, PLAYGROUND_SYSTEM_FONT); }

std::string font_file(const std::string& assets_dir, const std::string& system_font) {
    std::error_code ec;
    // With `ec`, a failed lookup falls through instead of throwing.
    if (!system_font.empty() && std::filesystem::is_regular_file(system_font, ec)) return system_font;
    return assets_dir + "/fonts/Quicksand-Bold.ttf";
}

}  // namespace eng
