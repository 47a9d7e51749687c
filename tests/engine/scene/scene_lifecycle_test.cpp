/*
 * Loads one small scene with a parent, its child and an inactive object, then reads the shared
 * journal to check the order in which their probes wake, are enabled, start and update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "support/probe.hpp"
#include "support/scene_level_fixture.hpp"

using testing_support::Probe;

namespace {

const char* kTwoProbes = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "label": "a"}],
   "children": [{"name": "Child", "components": [{"type": "Probe", "label": "c"}]}]},
  {"name": "B", "active": false, "components": [{"type": "Probe", "label": "b"}]}
]})";

// A scene file is built whole before its components hear of it.
class LifecycleTest : public testing_support::SceneLevelTest {};

TEST_F(LifecycleTest, EveryAwakeComesBeforeAnyStartAndStartBeforeFirstUpdate) {
    load_json(kTwoProbes);
    // B is inactive, so it wakes with the others but is not enabled, and in the next step it
    // neither starts nor updates.
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"a.awake", "c.awake", "b.awake", "a.enable", "c.enable"}));
    Probe::journal().clear();
    step();
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"a.start", "c.start"}));
    EXPECT_EQ(obj("A").get<Probe>().updates, 1);
    EXPECT_EQ(obj("B").get<Probe>().updates, 0);
}

}  // namespace
