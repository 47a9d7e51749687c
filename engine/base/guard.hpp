#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

// The engine's one exception policy, at every boundary where it calls code it does not own:
// lifecycle hooks, pointer and contact callbacks, calls by name, completions, draws, routines and
// tasks handed to the main thread. Whatever is thrown ends that one call and becomes one error
// line, "<where>: <what>", of kind Missing for a look-up that found nothing and Exception for
// anything else; the frame goes on.
void report_exception(std::string_view where, std::exception_ptr error) noexcept;

// Runs `fn` inside the boundary; false when it threw. `where` is text, or a callable that makes
// it, called only on failure so a hot path builds no string.
template <typename Where, typename Fn>
bool guarded(Where&& where, Fn&& fn) noexcept {
    try {
        fn();
        return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if constexpr (std::is_invocable_v<Where&>) {
            try {
                report_exception(where(), error);
            } catch (...) {
                report_exception("(unnamed)", error);
            }
        } else {
            report_exception(where, error);
        }
    }
    return false;
}

}  // namespace eng
