#include "engine/storage/settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/base/frame_trace.hpp"
#include "engine/base/log.hpp"

namespace eng {
namespace {

// The JSON writer takes only valid UTF-8; a key it would refuse must never reach memory.
bool storable(const std::string& key) {
    try {
        (void)nlohmann::json(key).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

std::string printable(const std::string& key) {
    return nlohmann::json(key).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void Settings::open(std::string path, SaveFile save) {
    path_ = std::move(path);
    save_ = std::move(save);
    if (!save_) save_ = save_file_atomically;
    unsaved_ = false;
    StoredSettings stored = read_settings_file(path_);
    values_ = std::move(stored.values);
    // What was dropped is kept in the copy beside it; the file itself is made to say what is read.
    if (!stored.dropped.empty() && !stored.set_aside.empty()) save_now();
}

int Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool Settings::set(const std::string& key, int value) {
    if (!storable(key)) {
        error_log("settings key " + printable(key) + " cannot be stored (not valid UTF-8); ignored");
        return false;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return true;
    values_[key] = value;
    save_now();
    return true;
}

bool Settings::flush() { return !unsaved_ || save_now(); }

bool Settings::save_now() {
    if (path_.empty()) return true;
    TracePhase trace("settings save");
    FrameTrace::note("settings save");
    std::string why;
    const bool saved = save_(path_, settings_text(values_), why);
    if (!saved && !unsaved_)
        error_log("settings could not be saved to " + path_ + " (" + why +
                  "); kept for this run, to be saved again at the next change");
    if (saved && unsaved_) debug_log("settings saved to " + path_ + " again");
    unsaved_ = !saved;
    return saved;
}

}  // namespace eng
