#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// What an error line came from: a look-up of something not there (expected now and then), any
// other exception caught at a callback boundary, or a plain report (a file that does not read).
enum class ErrorKind { Missing, Exception, Report };
inline constexpr std::array<const char*, 3> kErrorKindNames = {"missing", "exception", "report"};

// The one debug log: every line the game writes goes here, kept for tests and the driver.
class Log {
public:
    void info(std::string_view line);
    void error(std::string_view line, ErrorKind kind = ErrorKind::Report);  // stored with an "error: " prefix
    // Error lines of each kind since the last clear (they count on when old lines are dropped).
    long long errors(ErrorKind kind) const { return errors_[static_cast<std::size_t>(kind)]; }
    void set_echo(bool echo) { echo_ = echo; }

    const std::vector<std::string>& lines() const { return lines_; }
    // Lines written since the last call (for the driver's `log`).
    std::vector<std::string> take_new();
    bool contains(std::string_view text) const;
    void clear();

private:
    void write(std::string line, bool is_error);
    std::vector<std::string> lines_;
    std::size_t read_mark_ = 0;
    std::array<long long, 3> errors_{};
    bool echo_ = false;
    static constexpr std::size_t kMaxLines = 20000;
};

Log& log();
void debug_log(std::string_view line);
void error_log(std::string_view line);

}  // namespace eng
