#pragma once
#include <map>
#include <string>

#include "engine/storage/settings_file.hpp"

namespace eng {

// Persistent integer settings in one JSON file. A missing key reads 0. Every change replaces the
// file atomically (`SaveFile`), so a crash never leaves it torn. What the file holds that is not
// a whole 32-bit number reads as missing, each key named once in the log, with the file as it
// was copied beside it; a file that cannot be read at all is moved aside (`read_settings_file`).
// A write the disk refuses keeps the value in memory for the run and is tried again at the
// next change and at `flush`.
class Settings {
public:
    Settings() = default;  // in memory only, until open()
    explicit Settings(std::string path, SaveFile save = save_file_atomically) { open(std::move(path), std::move(save)); }

    void open(std::string path, SaveFile save = save_file_atomically);
    const std::string& path() const { return path_; }

    int get(const std::string& key) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Stores, and saves. False (and logged) only when the key cannot go in a JSON file (not
    // valid UTF-8): such a key never reaches memory.
    bool set(const std::string& key, int value);
    // Saves what is not on disk yet; true when the disk holds what memory holds. Never throws.
    bool flush();
    const std::map<std::string, int>& values() const { return values_; }

private:
    bool save_now();

    std::string path_;
    SaveFile save_;
    std::map<std::string, int> values_;
    bool unsaved_ = false;  // memory holds more than the disk: the last save failed
};

}  // namespace eng
