/*
 * Walks the text once, byte by byte, counting brackets open outside strings, and stops at the
 * first one past the limit; it does not check that the text is well-formed JSON.
 */
#include "engine/base/json_nesting.hpp"

namespace eng {

std::optional<std::string> json_nesting_problem(std::string_view text, int max_nesting) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // The character after a backslash is skipped, so in "a\"[" the inner quote does not
            // end the string and the bracket is not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_nesting)
                return "nested deeper than " + std::to_string(max_nesting) + " levels (at byte " + std::to_string(i) +
                       ")";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace eng
