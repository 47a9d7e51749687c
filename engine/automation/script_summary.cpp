#include "engine/automation/script_summary.hpp"

#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

namespace {

// True only for a whole JSON object whose own "ok" is true, found in one pass without building
// anything; false means "look closer" (parsing every answer of a long script cost more than the
// frames it ran). Strings are skipped with their escapes, nested values by their brackets.
bool plainly_ok(std::string_view a) {
    std::size_t i = 0;
    auto skip_space = [&] {
        while (i < a.size() && (a[i] == ' ' || a[i] == '\n' || a[i] == '\r' || a[i] == '\t')) ++i;
    };
    skip_space();
    if (i == a.size() || a[i] != '{') return false;
    int depth = 0;
    bool ok = false;
    bool expect_key = false;  // at the top level, after '{' or ','
    for (; i < a.size(); ++i) {
        const char c = a[i];
        if (c == '"') {
            const std::size_t start = ++i;
            while (i < a.size() && a[i] != '"') i += a[i] == '\\' ? 2 : 1;
            if (i >= a.size()) return false;
            if (depth == 1 && expect_key) {
                const std::string_view key = a.substr(start, i - start);
                ++i;
                skip_space();
                if (i == a.size() || a[i] != ':') return false;
                ++i;
                skip_space();
                if (key == "ok") {
                    if (ok) return false;  // said twice: let the parser decide
                    const char after = i + 4 < a.size() ? a[i + 4] : '\0';
                    ok = a.substr(i, 4) == "true" && (after == ',' || after == '}' || after == ' ');
                }
                --i;
                expect_key = false;
            }
        } else if (c == '{' || c == '[') {
            ++depth;
            expect_key = depth == 1;
        } else if (c == '}' || c == ']') {
            if (--depth < 0) return false;
            if (depth == 0) {
                ++i;
                skip_space();
                return ok && i == a.size();
            }
        } else if (c == ',' && depth == 1) {
            expect_key = true;
        }
    }
    return false;
}

}  // namespace

void ScriptSummary::add(std::size_t line_number, const std::string& line, const std::string& answer) {
    ++run_;
    if (plainly_ok(answer)) return;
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
