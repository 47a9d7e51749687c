#include "engine/base/log.hpp"

#include <cstdio>

namespace eng {

void Log::info(std::string_view line) { write(std::string(line), false); }
void Log::error(std::string_view line, ErrorKind kind) {
    ++errors_[static_cast<std::size_t>(kind)];
    write("error: " + std::string(line), true);
}

void Log::write(std::string line, bool is_error) {
    (void)is_error;  // errors already carry their prefix
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    if (lines_.size() >= kMaxLines) {
        // Keep memory bounded on a long session: drop the oldest half.
        const std::size_t drop = kMaxLines / 2;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(drop));
        read_mark_ = read_mark_ > drop ? read_mark_ - drop : 0;
    }
    lines_.push_back(std::move(line));
}

std::vector<std::string> Log::take_new() {
    std::vector<std::string> out(lines_.begin() + static_cast<long>(read_mark_), lines_.end());
    read_mark_ = lines_.size();
    return out;
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    lines_.clear();
    read_mark_ = 0;
    errors_ = {};
}

Log& log() {
    static Log instance;
    return instance;
}
void debug_log(std::string_view line) { log().info(line); }
void error_log(std::string_view line) { log().error(line); }

}  // namespace eng
