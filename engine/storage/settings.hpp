#pragma once
#include <map>
#include <string>

namespace eng {

// Persistent integer settings in one JSON file. A missing key reads 0. Every write replaces the
// file atomically (temporary file, flush, fsync, rename), so a crash never leaves it torn. A file
// that cannot be read is moved aside as "<file>.bad-<time>", reported once, and read as empty.
class Settings {
public:
    Settings() = default;  // in memory only, until open()
    explicit Settings(std::string path) { open(std::move(path)); }

    void open(std::string path);
    const std::string& path() const { return path_; }

    int get(const std::string& key) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Stores and writes at once. False (and logged) when the key cannot go in a JSON file (not
    // valid UTF-8) or the disk refuses; memory then keeps what the file holds.
    bool set(const std::string& key, int value);
    bool flush();  // writes now; false (and logged) when the disk refuses; never throws
    const std::map<std::string, int>& values() const { return values_; }

private:
    std::string path_;
    std::map<std::string, int> values_;
};

}  // namespace eng
