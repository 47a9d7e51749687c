/*
 * Loads scenes from JSON text and checks both outcomes: a good file becomes objects with the
 * written values, and a broken one throws a SceneError that says where the fault is and leaves the
 * world empty. The last test goes the other way, turning fields of a live component back into JSON
 * through the class registry.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/scene/field_json.hpp"
#include "support/scene_level_fixture.hpp"
#include "support/probe.hpp"

using testing_support::SceneLevelTest;
using testing_support::Probe;

namespace {

class SceneFileTest : public SceneLevelTest {};

TEST_F(SceneFileTest, FieldsTransformsTagsAndReferencesAreSet) {
    load_json(R"({"objects": [
      {"name": "Holder", "tag": "Cutter", "position": [1, 2], "rotation": [0, 0, 45], "scale": [2, 2, 1],
       "components": [{"type": "Probe", "label": "h", "number": -3, "speed": 2.5, "flag": true,
                       "target": "Row/Item1", "items": ["Row/Item0", null, "Holder"], "enabled": false}]},
      {"name": "Row", "children": [{"name": "Item", "repeat": 3, "position": [0, 1, 0], "step": [0.5, 0, 0]}]}
    ]})");
    eng::GameObject& h = obj("Holder");
    EXPECT_EQ(h.tag(), "Cutter");
    EXPECT_EQ(h.transform().local_position(), (eng::Vec3{1, 2, 0}));
    EXPECT_EQ(h.transform().local_euler().z, 45);
    Probe& p = h.get<Probe>();
    EXPECT_EQ(p.label, "h");
    EXPECT_EQ(p.number, -3);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_FALSE(p.enabled());
    // Holder comes before Row in the file, so this holds only if references are resolved after the
    // objects they name have been made.
    EXPECT_EQ(p.target.get(), &obj("Row/Item1"));
    ASSERT_EQ(p.items.size(), 3u);
    EXPECT_EQ(p.items[0].get(), &obj("Row/Item0"));
    // A null entry keeps its slot as an empty reference, so the entries after it do not shift.
    EXPECT_FALSE(p.items[1]);
    EXPECT_EQ(p.items[2].get(), &h);
    // Repeats are numbered from 0 and each is moved on by one more step: Item2 is at 0 + 2 * 0.5 =
    // 1.
    EXPECT_FLOAT_EQ(obj("Row/Item2").transform().local_position().x, 1.0f);
}

TEST_F(SceneFileTest, EveryKindOfBrokenFileNamesFileObjectAndField) {
    // `object` and `field` must match the error exactly, while `says` is only a fragment of its
    // message. An object is named by its path, as in "A/B"; faults of the file as a whole use
    // "(file)".
    struct Case { const char* what; const char* text; const char* object; const char* field; const char* says; };
    const Case cases[] = {
        {"bad json", R"({"objects": [)", "(file)", "", "not valid JSON"},
        {"no objects", R"({"things": []})", "(file)", "objects", "an \"objects\" array"},
        {"no name", R"({"objects": [{"tag": "x"}]})", "(root)", "name", "needs a \"name\""},
        {"unknown key", R"({"objects": [{"name": "A", "colour": 1}]})", "A", "colour", "unknown key"},
        {"bad position", R"({"objects": [{"name": "A", "position": [1]}]})", "A", "position", "expected [x, y]"},
        {"unknown component", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         "A/B", "Nope", "unknown component type"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "lable": "x"}]}]})", "A",
         "Probe.lable", "has no field"},
        {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 1.5}]}]})", "A",
         "Probe.number", "expected an integer"},
        {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "B/C"}]}]})",
         "A", "Probe.target", "no object at path \"B/C\""},
        {"dangling in list", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "items": ["A", "Z"]}]}]})",
         "A", "Probe.items", "no object at path \"Z\""},
        {"duplicate path", R"({"objects": [{"name": "A"}, {"name": "A"}]})", "A", "name", "share this path"},
        {"bad repeat, bad name", R"({"objects": [{"name": 5, "repeat": 0}]})", "/?", "repeat", "from 1 to 1000"},
    };
    for (const Case& c : cases) {
        try {
            load_json(c.text, "broken.json");
            // Reached only when the load did not throw. An exception of another type is not caught
            // here and fails the whole test.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const eng::SceneError& e) {
            EXPECT_EQ(e.file(), "broken.json") << c.what;
            EXPECT_EQ(e.object(), c.object) << c.what;
            EXPECT_EQ(e.field(), c.field) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
        }
        // Checked after each case, since a fault found late, such as a dangling reference, must
        // not leave the objects before it behind.
        EXPECT_TRUE(world().roots().empty()) << c.what << ": half-loaded";
    }
}

TEST_F(SceneFileTest, FieldsReadBackAsTheyWereWritten) {
    load_json(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 0.25, "items": ["A"]}]}]})");
    const eng::ClassInfo* info = eng::registry().find("Probe");
    Probe& p = obj("A").get<Probe>();
    // 0.25 has an exact binary form, so the text comes back unchanged; a value like 0.1 could come
    // back with extra digits if widened from float.
    EXPECT_EQ(eng::read_field(info->find_field("speed")->address(p), *info->find_field("speed")).dump(), "0.25");
    // An object reference is written back as the object's path, the same form the file used.
    EXPECT_EQ(eng::read_field(info->find_field("items")->address(p), *info->find_field("items")).dump(), R"(["A"])");
}

}  // namespace
