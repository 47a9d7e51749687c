/*
 * Checks that registering a controller exposes the members its class declares and leaves out the
 * optional ones it lacks. A minimal controller is registered once, then looked up in the registry,
 * filled from a scene and called by method name. The typed look-up is tested both when it succeeds
 * and when it throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/errors.hpp"
#include "engine/core/registry.hpp"
#include "game/levels/common/level_controller.hpp"
#include "support/engine_fixture.hpp"

namespace {

// A controller with the required parts, one optional method and none of the intro bar's.
class MiniObj : public eng::Component {
public:
    // The scene test overwrites this list along with c and MyCamera, so their defaults must differ
    // from the scene's values.
    std::vector<eng::ObjectRef> Drag;
    int c = -1;
    eng::ObjectRef MyCamera;
    static inline bool next = false;
    int calls = 0;
    void Adding() { ++calls; }
    void gohome() { calls += 10; }
};

// Runs from each SetUp, but the function-local static lets the registration happen once per
// process.
void register_mini() {
    static const bool done = [] {
        game::register_level_controller<MiniObj>("MiniObj");
        return true;
    }();
    (void)done;
}

class LevelControllerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_mini();
    }
};

TEST_F(LevelControllerTest, RegistersWhatTheControllerDeclaresAndNothingElse) {
    const eng::ClassInfo* info = eng::registry().find("MiniObj");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"Drag", "c", "MyCamera"}) EXPECT_NE(info->find_field(f), nullptr) << f;
    // These names are absent from MiniObj, so finding one would mean a field was registered
    // without a member behind it.
    for (const char* f : {"obj1", "isOk", "Obj", "bar", "once"}) EXPECT_EQ(info->find_field(f), nullptr) << f;
    EXPECT_NE(info->find_static("next"), nullptr);
    for (const char* m : {"Adding", "gohome"}) EXPECT_NE(info->find_method(m), nullptr) << m;
    for (const char* m : {"CompAnim", "CallAd", "OnNextBtn"}) EXPECT_EQ(info->find_method(m), nullptr) << m;
}

TEST_F(LevelControllerTest, TheSceneSetsItsFieldsAndCallsItsMethodsByName) {
    load_json(R"({"objects": [
      {"name": "A"}, {"name": "Cam"},
      {"name": "Controller", "components": [{"type": "MiniObj", "Drag": ["A"], "c": 3, "MyCamera": "Cam"}]}]})");
    auto& mini = game::level::controller<MiniObj>();
    EXPECT_EQ(mini.Drag.size(), 1u);
    EXPECT_EQ(mini.c, 3);
    EXPECT_EQ(mini.MyCamera->name(), "Cam");
    obj("Controller").send("Adding");
    obj("Controller").send("gohome");
    // Adding counts 1 and gohome counts 10, so 11 proves that each ran exactly once.
    EXPECT_EQ(mini.calls, 11);
}

TEST_F(LevelControllerTest, TheLookUpThrowsWithoutTheObjectOrTheComponent) {
    // No scene is loaded yet, so the object itself is missing; the second check has the object but
    // no MiniObj on it.
    EXPECT_THROW((void)game::level::controller<MiniObj>(), eng::MissingError);
    load_json(R"({"objects": [{"name": "Controller"}]})");
    EXPECT_THROW((void)game::level::controller<MiniObj>(), eng::MissingError);
}

}  // namespace
