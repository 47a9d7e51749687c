#include "engine/automation/script_summary.hpp"

#include <nlohmann/json.hpp>

namespace eng {

void ScriptSummary::add(std::size_t line_number, const std::string& line, const std::string& answer) {
    ++run_;
    // An answer that is not an object with "ok": true counts as not ok, whatever went wrong.
    const nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    if (j.is_object() && j.value("ok", false) == true) return;
    if (not_ok_++ > 0) return;
    first_number_ = line_number;
    first_line_ = line;
    first_error_ = j.is_object() && j.contains("error") && j["error"].is_string() ? j["error"].get<std::string>()
                                                                                   : "no answer";
}

std::string ScriptSummary::text() const {
    std::string out = "script: " + std::to_string(run_) + (run_ == 1 ? " line" : " lines") + " run, " +
                      std::to_string(not_ok_) + " not ok";
    if (not_ok_ > 0)
        out += "; the first, line " + std::to_string(first_number_) + " \"" + first_line_ + "\": " + first_error_;
    return out;
}

}  // namespace eng
