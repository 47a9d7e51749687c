/*
 * Checks how LevelTable::parse turns level JSON into rows that can be looked up by number, by
 * controller or as the bonus level. The first test reads the fields of a good two-row table back;
 * the second feeds in bad texts, each paired with a part of the message that the thrown
 * std::runtime_error must hold. The file name goes in as the second argument because the error
 * text has to begin with it.
 */
#include "game/shell/level_table.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using game::LevelTable;

TEST(LevelTableTest, ARowReadsItsMovesAsNamesOrBuildIndices) {
    const LevelTable t = LevelTable::parse(R"({"levels": [
      {"scene": "Ground", "controller": "GroundObj", "card": "Levels/GroundBtn", "number": 1, "unlocks": 1, "next": 1, "home": "1Mainmenu"},
      {"scene": "Delivery", "controller": "DeliveryTruckObj", "card": "BonusBtn", "bonus": true, "next": "5Selection"}]})",
                                           "levels.json");
    ASSERT_EQ(t.levels().size(), 2u);
    const game::Level& ground = *t.numbered(1);
    EXPECT_EQ(ground.scene, "Ground");
    EXPECT_EQ(ground.unlocks, 1);
    // The row gives no "opens_at", so this pins the value a row gets by default.
    EXPECT_EQ(ground.opens_at, 0);
    // A number in "next" fills build_index and leaves scene empty; a string, as in "home", fills
    // scene.
    EXPECT_EQ(ground.next.build_index, 1);
    EXPECT_TRUE(ground.next.scene.empty());
    EXPECT_EQ(ground.home.scene, "1Mainmenu");
    EXPECT_FALSE(ground.end_home.set());
    EXPECT_EQ(t.bonus(), t.of_controller("DeliveryTruckObj"));
    EXPECT_FALSE(t.bonus()->unlocks.has_value());
    // Lookup goes by the row's own number, not its place in the table: with two rows, 2 still
    // finds nothing, because the bonus row has no number.
    EXPECT_EQ(t.numbered(0), nullptr);
    EXPECT_EQ(t.numbered(2), nullptr);
}

// A table that does not read says where and why, so a new level's row is easy to mend.
TEST(LevelTableTest, ARowItCannotUseIsAnErrorNamingTheFileTheRowAndTheField) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"{", "levels.json: not valid JSON"},
        {R"({"level": []})", "expected {\"levels\": [...]}"},
        {R"({"levels": [3]})", "level 0: each level is a JSON object"},
        {R"({"levels": [{"controller": "A"}]})", "level 0, field \"scene\": missing"},
        {R"({"levels": [{"scene": "A", "controller": "AObj", "unlock": 1}]})", "level 0, field \"unlock\": unknown key"},
        {R"({"levels": [{"scene": "A", "controller": "AObj", "unlocks": "2"}]})", "field \"unlocks\": expected a whole number"},
        {R"({"levels": [{"scene": "A", "controller": "AObj", "unlocks": 1.5}]})", "field \"unlocks\": expected a whole number"},
        {R"({"levels": [{"scene": "A", "controller": "AObj", "next": true}]})", "field \"next\": expected a scene name or a build index"},
        {R"({"levels": [{"scene": "A", "controller": "AObj", "number": 2}]})", "field \"card\": a numbered level needs its card"},
        {R"({"levels": [{"scene": "A", "controller": "AObj"}, {"scene": "A", "controller": "BObj"}]})",
         "level 1, field \"scene\": a second row for \"A\""},
        {R"({"levels": [{"scene": "A", "controller": "AObj", "card": "a", "number": 1},
                        {"scene": "B", "controller": "BObj", "card": "b", "number": 1}]})",
         "level 1, field \"number\": a second card numbered 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)LevelTable::parse(c.text, "levels.json");
            // Reached only when parse returned without throwing; ADD_FAILURE does not stop the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "read without a word";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so this is a
            // "begins with" check.
            EXPECT_EQ(std::string(e.what()).rfind("levels.json: ", 0), 0u) << e.what();
        }
    }
}

}  // namespace
