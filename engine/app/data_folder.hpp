#pragma once
#include <functional>
#include <optional>
#include <string>

namespace eng {

// Looks up an environment variable; null when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// Where a player's progress lives on a desktop that follows the XDG rules:
// $XDG_DATA_HOME/PlaygroundHelper/PlaygroundHelper, else $HOME/.local/share/... . A value that
// is empty or not absolute counts as unset (the XDG rule), so progress never lands in the
// current folder or in "/". Nothing when neither gives a folder.
std::optional<std::string> xdg_data_folder(const EnvLookup& env);

}  // namespace eng
