#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/storage/settings_file.hpp"

namespace eng {

class SettingsWriter;

// Persistent integer settings in one JSON file. A missing key reads 0. Memory is the truth for
// the run: each change hands the file's new contents to a writer thread and returns at once; the
// writer replaces the file atomically (`SaveFile`), so a crash never leaves it torn, and a change
// is on disk one write later. What the file holds that is not a whole 32-bit number reads as
// missing, each key named once in the log, with the file as it was copied beside it; a file
// that cannot be read at all is moved aside (`read_settings_file`). A save the disk refuses keeps
// the value in memory for the run and is tried again at the next change and at `flush`.
// Main thread only.
class Settings {
public:
    Settings();  // in memory only, until open()
    explicit Settings(std::string path, SaveFile save = save_file_atomically);
    ~Settings();  // what was handed over is written first
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    void open(std::string path, SaveFile save = save_file_atomically);
    const std::string& path() const { return path_; }

    int get(const std::string& key) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Stores, and hands the new contents to the writer. False (and logged) only when the key
    // cannot go in a JSON file (not valid UTF-8): such a key never reaches memory.
    bool set(const std::string& key, int value);
    // Waits until the writer has saved everything (once more if the last save failed): at exit
    // and on going to the background. True when the disk holds what memory holds. Never throws.
    bool flush();
    const std::map<std::string, int>& values() const { return values_; }

private:
    void hand_over();

    std::string path_;
    std::map<std::string, int> values_;
    std::unique_ptr<SettingsWriter> writer_;  // none in memory only
};

}  // namespace eng
