/*
 * Takes lines from any thread into a buffer under a mutex, then moves them to a second list that
 * belongs to the reading thread. Writers meet in write(), which counts errors, echoes the line if
 * asked and appends it to the buffer. The readers first go through take_in(), which empties the
 * buffer into their own list, so that list needs no lock. Both are bounded by dropping the oldest
 * half, while the error counts live apart and survive that.
 */
#include "engine/base/log.hpp"
#include "engine/base/frame_trace.hpp"

#include <SDL_log.h>

#include <cassert>
#include <cstddef>
#include <mutex>
#include <thread>

namespace eng {
namespace {
constexpr std::size_t kMaxLines = 20000;
}

// Through SDL's log, at the line's priority: stderr on a desktop, the system log on a phone. SDL
// says the priority itself ("ERROR: ..."), so the kept line's own prefix is left off.
void Log::write_out(std::string_view line, Level level) {
    SDL_LogPriority priority = SDL_LOG_PRIORITY_INFO;
    std::string_view prefix;
    if (level == Level::Warning) {
        priority = SDL_LOG_PRIORITY_WARN;
        prefix = "warning: ";
    } else if (level == Level::Error || level == Level::Fatal) {
        priority = level == Level::Fatal ? SDL_LOG_PRIORITY_CRITICAL : SDL_LOG_PRIORITY_ERROR;
        prefix = "error: ";
    }
    if (line.substr(0, prefix.size()) == prefix) line.remove_prefix(prefix.size());
    // The view need not end in a zero byte and the text may hold percent signs, so it is passed
    // with its length as an argument, not as the format.
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%.*s", static_cast<int>(line.size()), line.data());
}

struct Log::State {
    std::mutex m;  // guards written, errors and echo
    std::vector<std::string> written;  // by any thread, not yet taken in
    std::array<long long, 3> errors{};
    Echo echo = Echo::Nothing;

    // The reading thread's own.
    std::vector<std::string> lines;
    // Index in `lines` of the first line take_new() has not returned; it must move whenever lines
    // are dropped from the front.
    std::size_t read_mark = 0;
    std::thread::id reader;

    void take_in() {
        assert(on_reader_thread() && "the log is read on the main thread only");
        std::lock_guard lock(m);
        for (std::string& line : written) {
            if (lines.size() >= kMaxLines) {
                // Keep memory bounded on a long session: drop the oldest half.
                const std::size_t drop = kMaxLines / 2;
                lines.erase(lines.begin(), lines.begin() + static_cast<long>(drop));
                read_mark = read_mark > drop ? read_mark - drop : 0;
            }
            lines.push_back(std::move(line));
        }
        written.clear();
    }

    bool on_reader_thread() {
        // The first thread to read becomes the reader for good. This runs only inside an assert,
        // so builds with NDEBUG neither record nor check it.
        if (reader == std::thread::id{}) reader = std::this_thread::get_id();
        return reader == std::this_thread::get_id();
    }
};

Log::Log() : s_(std::make_unique<State>()) {}
Log::~Log() = default;

void Log::info(std::string_view line) { write(std::string(line), Level::Info); }
void Log::warn(std::string_view line) { write("warning: " + std::string(line), Level::Warning); }
void Log::error(std::string_view line, ErrorKind kind) { write("error: " + std::string(line), Level::Error, &kind); }
void Log::fatal(std::string_view line) {
    const ErrorKind kind = ErrorKind::Report;
    write("error: " + std::string(line), Level::Fatal, &kind);
}

long long Log::errors(ErrorKind kind) const {
    std::lock_guard lock(s_->m);
    return s_->errors[static_cast<std::size_t>(kind)];
}

void Log::set_echo(Echo echo) {
    std::lock_guard lock(s_->m);
    s_->echo = echo;
}

void Log::write(std::string line, Level level, const ErrorKind* kind) {
    FrameTrace::note(line);
    TracePhase trace("log");
    std::lock_guard lock(s_->m);
    if (kind) ++s_->errors[static_cast<std::size_t>(*kind)];
    const bool echoed = level == Level::Fatal || s_->echo == Echo::Everything ||
                        (s_->echo == Echo::Problems && level != Level::Info);
    // Done under the lock, so the output keeps the order of the stored lines, and before the move
    // below empties the string. The mutex is not recursive: nothing called from here may log.
    if (echoed) write_out(line, level);
    s_->written.push_back(std::move(line));
    // A log nobody reads (a session without the driver) must not grow without end either.
    if (s_->written.size() >= kMaxLines)
        s_->written.erase(s_->written.begin(), s_->written.begin() + static_cast<long>(kMaxLines / 2));
}

const std::vector<std::string>& Log::lines() const {
    s_->take_in();
    return s_->lines;
}

std::vector<std::string> Log::take_new() {
    s_->take_in();
    std::vector<std::string> out(s_->lines.begin() + static_cast<long>(s_->read_mark), s_->lines.end());
    s_->read_mark = s_->lines.size();
    return out;
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::clear() {
    s_->take_in();
    s_->lines.clear();
    s_->read_mark = 0;
    // Locked only now, because take_in() above takes the same mutex itself.
    std::lock_guard lock(s_->m);
    s_->errors = {};
}

Log& log() {
    static Log instance;
    return instance;
}
void debug_log(std::string_view line) { log().info(line); }
void warning_log(std::string_view line) { log().warn(line); }
void error_log(std::string_view line) { log().error(line); }

}  // namespace eng
