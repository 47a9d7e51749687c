#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The one debug log: every line the game writes goes here, kept for tests and the driver.
class Log {
public:
    void info(std::string_view line);
    void error(std::string_view line);  // stored with an "error: " prefix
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
    bool echo_ = false;
    static constexpr std::size_t kMaxLines = 20000;
};

Log& log();
void debug_log(std::string_view line);
void error_log(std::string_view line);

}  // namespace eng
