/*
 * Runs Driver::parse on single lines and checks both alternatives of the variant it returns: a
 * Parsed holding the command, its words and its numbers, or a string holding the error text.
 * Accepted and refused lines sit in two tables, and some rows pair up across them to mark a limit,
 * such as step 1000000 and step 1000001.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/automation/driver.hpp"

// The parser alone: no engine runs, so it can take any line.
TEST(DriverParseTest, EachRowChecksItsArgumentsBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* command;
        std::vector<std::string> words;
        std::vector<double> numbers;
    };
    // A bare step gets the number 1, quotes keep a space inside one word, the dot splits
    // Probe.number in two, and a tab separates while the trailing carriage return is dropped.
    const Case good[] = {
        {"step", "step", {}, {1}},
        {"step 0", "step", {}, {0}},
        {"step 1000000", "step", {}, {1000000}},
        {"wait 0.25", "wait", {}, {0.25}},
        {"obj \"Panel/Hidden Button\"", "obj", {"Panel/Hidden Button"}, {}},
        {"field Panel Probe.number", "field", {"Panel", "Probe", "number"}, {}},
        {"static GroundObj.Grass_Count", "static", {"GroundObj", "Grass_Count"}, {}},
        {"press -1.5 2", "press", {}, {-1.5, 2}},
        {"move\t3 4\r", "move", {}, {3, 4}},
        {"setpref Lock -2147483648", "setpref", {"Lock"}, {-2147483648.0}},
        {"shot \"/tmp/a b.png\"", "shot", {"/tmp/a b.png"}, {}},
        {"quit", "quit", {}, {}},
    };
    for (const Case& c : good) {
        auto parsed = eng::Driver::parse(c.line);
        // The streamed std::get runs only when the assertion fails, which is when the variant
        // holds the string; on a good parse it would throw.
        ASSERT_TRUE(std::holds_alternative<eng::Driver::Parsed>(parsed)) << c.line << ": " << std::get<std::string>(parsed);
        const auto& p = std::get<eng::Driver::Parsed>(parsed);
        EXPECT_EQ(p.command, c.command) << c.line;
        EXPECT_EQ(p.args.words, c.words) << c.line;
        EXPECT_EQ(p.args.numbers, c.numbers) << c.line;
    }
    // Errors are compared whole, so rewording a usage text means changing its row. 2147483648 is
    // one past the largest 32-bit signed integer.
    const std::pair<const char*, const char*> bad[] = {
        {"", "empty command"},
        {"bogus 1", "unknown command \"bogus\""},
        {"step 1000001", "usage: step [N]"},
        {"step 2x", "usage: step [N]"},
        {"wait inf", "usage: wait SECONDS"},
        {"wait 3601", "usage: wait SECONDS"},
        {"press 1 nan", "usage: press X Y"},
        {"field Panel Probe", "usage: field PATH COMPONENT.FIELD"},
        {"setpref Lock 2147483648", "usage: setpref KEY INTEGER"},
        {"quit now", "usage: quit"},
        {"obj \"open", "unclosed double quote"},
    };
    for (const auto& [line, error] : bad) {
        auto parsed = eng::Driver::parse(line);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << line;
        EXPECT_EQ(std::get<std::string>(parsed), error) << line;
    }
}
