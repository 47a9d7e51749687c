// Driver command lines: any bytes either parse into a command of the table or give the error the
// driver would answer; nothing throws. Quoting every word changes nothing, and every number that
// gets through is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/automation/driver.hpp"
#include "fuzz/fuzz_engine.hpp"

namespace {

std::string quoted(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "\"" : " \"") + w + "\"";
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto parsed = eng::Driver::parse(line);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        if (error->empty()) fuzzing::finding();
        return 0;
    }
    const auto& p = std::get<eng::Driver::Parsed>(parsed);
    bool known = false;
    for (std::string_view name : eng::Driver::command_names()) known = known || name == p.command;
    if (!known) fuzzing::finding();
    for (double n : p.args.numbers)
        if (!std::isfinite(n)) fuzzing::finding();

    std::string split_error;
    const auto words = eng::Driver::split(line, split_error);
    for (const std::string& w : words)
        if (w.find('"') != std::string::npos) return 0;  // a quote inside a word cannot be quoted again
    const auto again = eng::Driver::parse(quoted(words));
    const auto* q = std::get_if<eng::Driver::Parsed>(&again);
    if (!q || q->command != p.command || q->args.words != p.args.words || q->args.numbers != p.args.numbers)
        fuzzing::finding();
    return 0;
}
