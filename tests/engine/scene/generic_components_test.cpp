/*
 * Runs two generic components in a loaded scene and checks their effect through the probe's
 * journal and the engine's log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/scene/generic_components.hpp"
#include "support/probe.hpp"
#include "support/scene_level_fixture.hpp"

using testing_support::Probe;

namespace {

class ErrorModelTest : public testing_support::SceneLevelTest {};

TEST_F(ErrorModelTest, GenericComponentsCallOnStartAndLoadUnknownScenesOnlyLog) {
    load_json(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
      {"name": "Starter", "components": [{"type": "CallOnStart", "target": "A", "method": "Ping"},
                                         {"type": "LoadSceneByName", "scene": "NoSuchLevel"}]}
    ]})");
    // Cleared after loading, so a "a.Ping" found below can only come from the step that starts the
    // components.
    Probe::journal().clear();
    step();
    EXPECT_NE(std::find(Probe::journal().begin(), Probe::journal().end(), "a.Ping"), Probe::journal().end());
    // The message reaches LoadSceneByName on the same object; the unknown scene must end as a log
    // line, with the current objects left in place.
    obj("Starter").send("Load");
    step();
    EXPECT_TRUE(eng::log().contains("error: scene \"NoSuchLevel\" cannot be loaded"));
    EXPECT_NE(world().try_find("A"), nullptr);  // nothing else happened
}

}  // namespace

