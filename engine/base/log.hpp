#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// What an error line came from: a look-up of something not there (expected now and then), any
// other exception caught at a callback boundary, or a plain report (a file that does not read).
enum class ErrorKind { Missing, Exception, Report };
inline constexpr std::array<const char*, 3> kErrorKindNames = {"missing", "exception", "report"};

// The one debug log: every line the game writes goes here, kept for tests and the driver. Any
// thread may write (an SDK's worker may report through it), and lines keep the order they were
// written in. Reading is for the main thread only, which debug builds assert: readers first take
// in what other threads wrote, so the lines they see change only under their own calls.
class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view line);
    void warn(std::string_view line);  // stored with a "warning: " prefix
    void error(std::string_view line, ErrorKind kind = ErrorKind::Report);  // stored with an "error: " prefix
    // Why the program cannot go on: an error line that is always written out, whatever the echo.
    void fatal(std::string_view line);
    // Error lines of each kind since the last clear (they count on when old lines are dropped).
    [[nodiscard]] long long errors(ErrorKind kind) const;

    // What is also written out as it comes (every line is kept either way): nothing, warnings
    // and errors (a normal run), or every line (--verbose; the game's own chatter included).
    enum class Echo { Nothing, Problems, Everything };
    void set_echo(Echo echo);

    [[nodiscard]] const std::vector<std::string>& lines() const;
    // Lines written since the last call (for the driver's `log`).
    [[nodiscard]] std::vector<std::string> take_new();
    [[nodiscard]] bool contains(std::string_view text) const;
    void clear();

private:
    enum class Level { Info, Warning, Error, Fatal };
    void write(std::string line, Level level, const ErrorKind* kind = nullptr);
    static void write_out(std::string_view line, Level level);
    struct State;  // kept out of this header, which nearly every file includes
    std::unique_ptr<State> s_;
};

Log& log();
void debug_log(std::string_view line);
void warning_log(std::string_view line);
void error_log(std::string_view line);

}  // namespace eng
