#include "engine/storage/settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/base/frame_trace.hpp"
#include "engine/base/log.hpp"
#include "engine/storage/settings_writer.hpp"

namespace eng {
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

Settings::Settings() = default;

Settings::Settings(std::string path, SaveFile save) { open(std::move(path), std::move(save)); }

Settings::~Settings() = default;

void Settings::open(std::string path, SaveFile save) {
    writer_.reset();  // the last file's saves finish first
    path_ = std::move(path);
    StoredSettings stored = read_settings_file(path_);
    values_ = std::move(stored.values);
    if (path_.empty()) return;
    if (!save) save = save_file_atomically;
    writer_ = std::make_unique<SettingsWriter>(path_, std::move(save));
    // What was dropped is kept in the copy beside it; the file itself is made to say what is read.
    if (!stored.dropped.empty() && !stored.set_aside.empty()) hand_over();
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
    hand_over();
    return true;
}

void Settings::hand_over() {
    if (!writer_) return;
    TracePhase trace("settings hand-over");  // not a save: the main thread does not wait for one
    FrameTrace::note("settings save");
    writer_->hand_over(settings_text(values_));
}

bool Settings::flush() {
    if (!writer_) return true;
    TracePhase trace("settings save");
    if (writer_->finish()) return true;
    writer_->hand_over(settings_text(values_));
    return writer_->finish();
}

}  // namespace eng
