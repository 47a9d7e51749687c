#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// JSON from outside the program (scenes, sounds, settings) is checked for nesting before it is
// parsed: the parser copes with any depth, but everything that walks the result afterwards
// recurses, and ten thousand levels would blow the stack.
inline constexpr int kMaxJsonNesting = 100;

// What is wrong with the text's nesting ("nested deeper than 100 levels (at byte 812)"), or nothing.
std::optional<std::string> json_nesting_problem(std::string_view text, int max_nesting = kMaxJsonNesting);

}  // namespace eng
