#pragma once
#include <string>

namespace eng {

// The text font: the system's Quicksand Bold where the system has it (a distribution keeps it
// up to date and may leave the game's own copy out), else the copy among the assets.
[[nodiscard]] std::string font_file(const std::string& assets_dir);
// The same choice with the system's file named (tests).
[[nodiscard]] std::string font_file(const std::string& assets_dir, const std::string& system_font);

}  // namespace eng
