#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A settings file holds a few dozen keys; anything this big is not ours to read.
inline constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// Replaces the file at `path` with `text` so that a crash leaves the old file or the new one,
// never a mix. False, with what went wrong in `why`, when it could not. A platform that keeps
// its files elsewhere (a browser's store) wraps `save_file_atomically` and syncs after it.
using SaveFile = std::function<bool(const std::string& path, std::string_view text, std::string& why)>;

// Writes a temporary beside the file, fsyncs it, renames it over the file and fsyncs the folder.
bool save_file_atomically(const std::string& path, std::string_view text, std::string& why);

// What a settings file held when the program started.
struct StoredSettings {
    std::map<std::string, int> values;  // every key whose value is a whole 32-bit number
    // One line per key whose value is something else ("Volume" holds 0.5), already logged.
    std::vector<std::string> dropped;
    // Where the file as it was now lies, when it could not be read whole: moved aside when
    // nothing in it was readable, copied beside it when some keys were dropped.
    std::string set_aside;
};

// Reads the settings file at `path`, only when it is a regular file of at most
// kMaxSettingsBytes: a pipe, a device, a folder, a file too big or one that is not a JSON
// object is moved aside as "<path>.bad-<time>" and reported once. A missing file is a first run.
StoredSettings read_settings_file(const std::string& path);

// The text a settings file holds for these values.
std::string settings_text(const std::map<std::string, int>& values);

}  // namespace eng
