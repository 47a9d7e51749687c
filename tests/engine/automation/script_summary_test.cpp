#include "engine/automation/script_summary.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Most answers are read without parsing them; every kind of answer must still count as the
// parser would count it.
TEST(ScriptSummary, EveryAnswerCountsAsItsOwnOkSays) {
    struct Case {
        const char* answer;
        bool ok;
    };
    const Case cases[] = {
        {R"({"frame":3,"ok":true,"scene":"Ground","time":0.05})", true},
        {R"({"ok":true})", true},
        {R"( { "ok" : true } )", true},
        {R"({"ok":false,"error":"no shown object named \"X\""})", false},
        {R"({"found":{"ok":true},"ok":false})", false},         // a nested ok is not the answer's
        {R"({"list":[{"ok":true}],"x":1})", false},             // nor one in a list
        {R"({"text":"\"ok\":true","ok":false})", false},         // nor one inside a string
        {R"({"text":"a \\\" b","ok":true,"n":[1,{"ok":false}]})", true},
        {R"({"ok":true,"ok":false})", false},                    // the parser keeps the last
        {R"({"ok":truex})", false},
        {R"({"ok":true} trailing)", false},
        {R"({"ok":true)", false},
        {R"(["ok",true])", false},
        {"", false},
        {"not json", false},
    };
    for (const Case& c : cases) {
        eng::ScriptSummary s;
        s.add(1, "step", c.answer);
        EXPECT_EQ(s.all_ok(), c.ok) << c.answer;
    }
}

TEST(ScriptSummary, TheFirstLineNotOkIsNamedWithItsError) {
    eng::ScriptSummary s;
    s.add(1, "step", R"({"ok":true})");
    s.add(2, "bogus", R"({"error":"unknown command \"bogus\"","ok":false})");
    s.add(3, "obj X", R"({"ok":false,"error":"later"})");
    EXPECT_EQ(s.run(), 3u);
    EXPECT_EQ(s.not_ok(), 2u);
    EXPECT_NE(s.text().find("line 2"), std::string::npos) << s.text();
    EXPECT_NE(s.text().find("unknown command"), std::string::npos) << s.text();
}

}  // namespace
