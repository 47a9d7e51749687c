/*
 * Checks the command-line parser through tables of argument lists. Accepted lists are compared
 * field by field with the options they should give, and refused ones must return nothing and leave
 * a message in the error string. A fresh or cleared error string goes with each table case, so a
 * message belongs to the arguments that caused it.
 */
#include "engine/app/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// The GNU forms: a value after "=" or as the next word, unambiguous abbreviations, and "--" to
// end the options.
TEST(OptionsTest, TakesGnuFormsOfEveryValueAndEndOfOptions) {
    struct Case {
        Args args;
        std::string scene, data_dir;
        std::uint32_t seed;
    };
    // An abbreviation works while it fits one option only: "--sce" can only be --scene, since
    // --script parts from it at the third letter.
    const Case cases[] = {
        {{"--scene=Ground", "--seed=42"}, "Ground", "", 42},
        {{"--scene", "Ground", "--seed", "42"}, "Ground", "", 42},
        {{"--sce=Ground", "--data=/tmp/a b"}, "Ground", "/tmp/a b", 1},  // abbreviated; a space in a value
        {{"--data-dir=--odd"}, "", "--odd", 1},                          // after "=" a value may start with --
        {{"--scene=", "--"}, "", "", 1},                                 // empty: the boot scene
        {{"--headless", "--"}, "", "", 1},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto o = eng::parse_options(c.args, error);
        ASSERT_TRUE(o) << c.args[0] << ": " << error;
        EXPECT_EQ(o->scene, c.scene) << c.args[0];
        EXPECT_EQ(o->data_dir, c.data_dir) << c.args[0];
        EXPECT_EQ(o->seed, c.seed) << c.args[0];
        // The seed is 1 when none is given, so the table uses 1 to mean "not given". A case that
        // passed --seed=1 explicitly would fail here.
        EXPECT_EQ(o->seed_given, c.seed != 1) << c.args[0];
    }
    std::string error;
    // "--head" is short for --headless, and "-h" asks for help.
    const auto flags = eng::parse_options({"--head", "--verbose", "--ads=none", "-h"}, error);
    ASSERT_TRUE(flags) << error;
    EXPECT_TRUE(flags->headless && flags->verbose && flags->help);
    EXPECT_EQ(flags->ads, "none");
}

TEST(OptionsTest, EachWrongFormIsRefusedWithWhatWasWrong) {
    struct Case {
        Args args;
        const char* error;
    };
    // "--s" fits three options and "--ver" two, and the message lists the candidates. In
    // {"--scene", "--headless"} the next word is an option, so it is not taken as the value,
    // unlike "--odd" after "=" above.
    const Case cases[] = {
        {{"--nope"}, "unknown option \"--nope\""},
        {{"--s=Ground"}, "ambiguous option \"--s\" (--scene, --seed, --script)"},
        {{"--ver"}, "ambiguous option \"--ver\" (--verbose, --version)"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", "--headless"}, "--scene needs a value"},
        {{"--seed=-1"}, "--seed takes a whole number from 0 to 4294967295"},
        {{"--ads=always"}, "--ads takes fill, fail, slow or none, not \"always\""},
        {{"Ground"}, "unexpected argument \"Ground\""},
        {{"--", "--headless"}, "unexpected argument \"--headless\""},  // after "--" nothing is an option
        {{"-x"}, "unknown option \"-x\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(eng::parse_options(c.args, error)) << c.args[0];
        // A substring match, so the full message may say more than the table does.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.args[0] << ": " << error;
    }
}

// The first parse fails halfway through --scene; the second must show no trace of it, so its scene
// is empty.
TEST(OptionsTest, EachParseStartsAfresh) {
    std::string error;
    ASSERT_FALSE(eng::parse_options({"--scene"}, error));
    const auto o = eng::parse_options({"--offline"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->offline);
    EXPECT_EQ(o->scene, "");
}

TEST(OptionsTest, ParsesTheDocumentedOptionsAndRejectsTheRest) {
    std::string error;
    auto o = eng::parse_options({"--headless", "--scene", "Ground", "--seed", "42", "--ads", "slow", "--offline",
                                 "--data-dir", "/tmp/x", "--automation"},
                                error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scene, "Ground");
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->ads, "slow");
    EXPECT_TRUE(o->offline);
    EXPECT_TRUE(o->automation);

    // The seed must fit 32 bits: 4294967296 is one past the largest, and "12x" is refused whole
    // instead of being read as 12. Automation and a script exclude each other.
    const std::vector<std::vector<std::string>> bad = {
        {"--nope"}, {"--scene"}, {"--seed", "-1"}, {"--seed", "12x"}, {"--seed", "4294967296"}, {"--ads", "always"},
        {"--automation", "--script", "f.txt"}, {"--scene", "--headless"}};
    for (const auto& args : bad) {
        // Emptied first, so a non-empty string afterwards proves that this case wrote a message.
        error.clear();
        EXPECT_FALSE(eng::parse_options(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
