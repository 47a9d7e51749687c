#pragma once
#include <optional>
#include <string>

namespace eng {

// Reads a whole asset file through SDL_RWops, so the same call works inside an Android APK.
std::optional<std::string> read_file(const std::string& path);
bool file_exists(const std::string& path);

}  // namespace eng
