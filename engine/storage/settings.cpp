/*
 * Loads integer settings from a JSON file into a map and writes the whole map back when a value
 * changes. open() takes a file entirely or not at all: one bad value empties the map and has the
 * file renamed. set() changes the map first, because flush() writes from it, and undoes the change
 * if the write fails. Without a path, flush() reports success and the values live in memory alone.
 */
#include "engine/storage/settings.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/frame_trace.hpp"
#include "engine/base/json_nesting.hpp"
#include "engine/base/log.hpp"

namespace eng {

void Settings::open(std::string path) {
    path_ = std::move(path);
    values_.clear();
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // first run: nothing stored yet
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    std::string problem;
    try {
        if (const auto problem = json_nesting_problem(buffer.str())) throw std::runtime_error(*problem);
        const auto doc = nlohmann::json::parse(buffer.str());
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        for (const auto& [key, value] : doc.items()) {
            // Unsigned values are checked on their own, since a huge one read as long long could
            // wrap to a negative number and pass. 2147483647 fits; 2147483648 and 1.0 do not.
            const bool fits = value.is_number_unsigned() ? value.get<unsigned long long>() <= INT32_MAX
                                                         : value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
                                                               value.get<long long>() <= INT32_MAX;
            if (!fits)
                throw std::runtime_error("value of \"" + key + "\" is not a 32-bit integer");
            values_[key] = value.get<int>();
        }
        return;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // Drops the keys read before the failure, so a half-read file never shows through.
    values_.clear();
    // Never overwrite an earlier copy set aside in the same second.
    std::string aside = path_ + ".bad-" + std::to_string(std::time(nullptr));
    // Tries the plain name, then -1, -2 and so on, until no file of that name opens.
    for (int n = 1; std::ifstream(aside).good(); ++n)
        aside = path_ + ".bad-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    const bool moved = std::rename(path_.c_str(), aside.c_str()) == 0;
    error_log("settings file " + path_ + " is unreadable (" + problem + "); " +
              (moved ? "moved aside to " + aside : std::string("could not move it aside")) + "; starting empty");
}

int Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

namespace {

// The JSON writer takes only valid UTF-8; a key it would refuse must never reach memory.
bool storable(const std::string& key) {
    // With default arguments dump() throws on invalid UTF-8, so a trial run gives the answer.
    try {
        (void)nlohmann::json(key).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Bad bytes are replaced and non-ASCII is escaped, so even a refused key can be logged.
std::string printable(const std::string& key) {
    return nlohmann::json(key).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool Settings::set(const std::string& key, int value) {
    if (!storable(key)) {
        error_log("settings key " + printable(key) + " cannot be stored (not valid UTF-8); ignored");
        return false;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return true;
    // Empty means the key was absent: a failed write must then erase it, not leave a 0 that has()
    // would report.
    const std::optional<int> before = it == values_.end() ? std::nullopt : std::optional<int>(it->second);
    values_[key] = value;
    if (flush()) return true;
    // Memory keeps what the file holds, so what the game reads is what the next start will read.
    if (before) values_[key] = *before;
    else values_.erase(key);
    return false;
}

bool Settings::flush() {
    if (path_.empty()) return true;
    TracePhase trace("settings save");
    FrameTrace::note("settings save");
    std::string text;
    try {
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& [k, v] : values_) doc[k] = v;
        text = doc.dump(2) + "\n";
    } catch (const std::exception& e) {
        error_log("could not write settings to " + path_ + ": " + e.what());
        return false;
    }
    // Beside the real file, so the rename stays within one directory.
    const std::string tmp = path_ + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f != nullptr;
    if (ok) ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (ok) ok = std::fflush(f) == 0;
    // The bytes must reach the disk before the rename gives them the real name.
    if (ok) ok = ::fsync(::fileno(f)) == 0;
    // Closes even after a failed step; fclose() stands first so that && cannot skip it.
    if (f) ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        std::remove(tmp.c_str());
        error_log("could not write settings to " + path_);
    }
    return ok;
}

}  // namespace eng
