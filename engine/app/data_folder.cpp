/*
 * Picks the progress folder from the environment lookup it is handed, trying XDG_DATA_HOME before
 * HOME.
 */
#include "engine/app/data_folder.hpp"

namespace eng {
namespace {

constexpr const char* kGameFolder = "/PlaygroundHelper/PlaygroundHelper";

// Trailing slashes go, so "/home/a//" becomes "/home/a", while "/" becomes an empty string, which
// is still a value and not nullopt.
std::optional<std::string> absolute(const char* value) {
    if (!value || value[0] != '/') return std::nullopt;
    std::string path(value);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path == "/") path.clear();  // the game's folder is then appended to the root itself
    return path;
}

}  // namespace

std::optional<std::string> xdg_data_folder(const EnvLookup& env) {
    if (const auto data_home = absolute(env("XDG_DATA_HOME"))) return *data_home + kGameFolder;
    if (const auto home = absolute(env("HOME"))) return *home + "/.local/share" + kGameFolder;
    return std::nullopt;
}

}  // namespace eng
