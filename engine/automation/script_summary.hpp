#pragma once
#include <cstddef>
#include <string>

namespace eng {

// Keeps count of what a script's lines were answered: how many ran, how many were not ok and
// which came first, so a script run can end with one line and an exit status that say so.
class ScriptSummary {
public:
    // One line of the script (its number in the file) and the driver's answer to it.
    void add(std::size_t line_number, const std::string& line, const std::string& answer);

    [[nodiscard]] std::size_t run() const { return run_; }
    [[nodiscard]] std::size_t not_ok() const { return not_ok_; }
    [[nodiscard]] bool all_ok() const { return not_ok_ == 0; }
    // "script: 5 lines run, 2 not ok; the first, line 3 \"bogus\": unknown command \"bogus\""
    [[nodiscard]] std::string text() const;

private:
    std::size_t run_ = 0;
    std::size_t not_ok_ = 0;
    std::size_t first_number_ = 0;
    std::string first_line_;
    std::string first_error_;
};

}  // namespace eng
