/*
 * Gives the scene loader texts that nest too deeply, repeat into too many objects or hold numbers
 * out of range, and checks that each is refused with an error naming the file. Texts meant to fail
 * go straight to the parser through one helper. Moderate sizes are then loaded through the fixture
 * and looked up by path, so a limit set too tight fails here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/errors.hpp"
#include "engine/scene/scene_loader.hpp"
#include "support/scene_level_fixture.hpp"

using testing_support::SceneLevelTest;

namespace {

class SceneLimitsTest : public SceneLevelTest {
protected:
    // The SceneError a text gives, or a test failure if it loads.
    eng::SceneError refusal(const std::string& text) {
        try {
            eng::SceneLoader::parse(text, "limits.json");
        } catch (const eng::SceneError& e) {
            return e;
        }
        // ADD_FAILURE records the failure and goes on, so a value must still be returned. The text
        // is cut because the deep ones run to hundreds of thousands of characters.
        ADD_FAILURE() << "loaded: " << text.substr(0, 80);
        return eng::SceneError("", "", "", "");
    }
};

// {"objects": [{"name": "N", "children": [{"name": "N", "children": [ ... ]}]}]}
std::string nested_children(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    // Closes as many levels as were opened; the innermost object is left with an empty child list.
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(SceneLimitsTest, DeepNestingIsRefusedNamingTheFileWhileUsualDepthsLoad) {
    // Depth inside a plain value, 200000 arrays in one position, as opposed to depth through child
    // lists.
    const std::string deep_value = R"({"objects": [{"name": "A", "position": )" + std::string(200000, '[') +
                                   std::string(200000, ']') + "}]}";
    for (const std::string& text : {nested_children(10000), deep_value}) {
        const eng::SceneError e = refusal(text);
        EXPECT_EQ(e.file(), "limits.json");
        EXPECT_NE(std::string(e.what()).find("nested deeper than"), std::string::npos) << e.what();
    }
    load_json(nested_children(30));
    EXPECT_NO_THROW(obj("N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N"));
}

TEST_F(SceneLimitsTest, RepeatsThatWouldMakeTooManyObjectsAreRefusedNamingTheObject) {
    // Asks for 1000 x 1000 x 1000 copies of C. The reported path begins in A0, the first copy, so
    // the refusal comes before a second A is reached.
    const eng::SceneError e = refusal(R"({"objects": [{"name": "A", "repeat": 1000, "children": [
        {"name": "B", "repeat": 1000, "children": [{"name": "C", "repeat": 1000}]}]}]})");
    EXPECT_EQ(e.file(), "limits.json");
    EXPECT_EQ(e.field(), "repeat");
    EXPECT_EQ(e.object().rfind("A0/B", 0), 0u) << e.object();
    EXPECT_NE(std::string(e.what()).find("objects"), std::string::npos) << e.what();
    // 200 R with 200 S each make 40200 objects: the product is refused, though each repeat is
    // smaller than the 1000 that loads below.
    EXPECT_EQ(refusal(R"({"objects": [{"name": "R", "repeat": 200, "children": [{"name": "S", "repeat": 200}]}]})").field(),
              "repeat");
    load_json(R"({"objects": [{"name": "Tuft", "repeat": 1000}]})");
    EXPECT_NO_THROW(obj("Tuft999"));
}

TEST_F(SceneLimitsTest, ANumberOutOfRangeIsReportedLikeAnyBrokenFile) {
    // Both numbers lie beyond the largest double, about 1.8e308, one in an object's own field and
    // one in a component's.
    const char* texts[] = {R"({"objects": [{"name": "A", "position": [1e309, 0]}]})",
                           R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": -1e400}]}]})"};
    for (const char* text : texts) {
        const eng::SceneError e = refusal(text);
        EXPECT_EQ(e.file(), "limits.json") << text;
        EXPECT_NE(std::string(e.what()).find("number"), std::string::npos) << e.what();
    }
}

}  // namespace
