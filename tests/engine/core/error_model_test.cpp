#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "support/engine_fixture.hpp"
#include "support/probe.hpp"

using testing_support::EngineTest;
using testing_support::Probe;

namespace {

class ErrorModelTest : public EngineTest {};

TEST_F(ErrorModelTest, UpdateThatLooksUpAMissingNameEndsThereAndTheFrameGoesOn) {
    load_json(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "label": "a", "findOnUpdate": "Ghost"}]},
      {"name": "B", "components": [{"type": "Probe", "label": "b"}]}
    ]})");
    step(2);
    EXPECT_EQ(obj("A").get<Probe>().updates, 2);
    EXPECT_EQ(obj("B").get<Probe>().updates, 2);  // the later component still ran
    const auto& j = Probe::journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.found"), 0);
    EXPECT_TRUE(eng::log().contains("error: Probe.update on \"A\": no shown object named \"Ghost\""));
}

TEST_F(ErrorModelTest, RoutineThatLooksUpAMissingNameEndsAtThatStep) {
    load_json(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
    step();
    Probe& p = obj("A").get<Probe>();
    p.start_routine(p.LookFor("Ghost"), "LookFor");
    EXPECT_EQ(engine().routines().running(), 1u);
    step();
    EXPECT_EQ(engine().routines().running(), 0u);
    EXPECT_EQ(Probe::journal().back(), "a.LookFor.begin");
    EXPECT_TRUE(eng::log().contains("LookFor: no shown object named \"Ghost\""));
    step();  // and the next frame runs
    EXPECT_EQ(p.updates, 3);
}

TEST_F(ErrorModelTest, SendCallsByNameWithOrWithoutTheNumber) {
    load_json(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}, {"type": "Probe", "label": "a2"}]}]})");
    Probe::journal().clear();
    struct Case { const char* method; std::optional<int> number; std::vector<std::string> expected; };
    const Case cases[] = {
        {"Ping", std::nullopt, {"a.Ping", "a2.Ping"}},
        {"Ping", 7, {"a.Ping", "a2.Ping"}},          // the number is dropped
        {"Take", 2, {"a.Take(2)", "a2.Take(2)"}},
        {"Take", std::nullopt, {"a.Take(0)", "a2.Take(0)"}},
    };
    for (const Case& c : cases) {
        Probe::journal().clear();
        obj("A").send(c.method, c.number);
        EXPECT_EQ(Probe::journal(), c.expected) << c.method;
    }
}

TEST_F(ErrorModelTest, SendStartsARoutineHandlerThatRunsOn) {
    load_json(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]}]})");
    Probe::journal().clear();
    obj("A").send("Slow");
    EXPECT_EQ(Probe::journal(), std::vector<std::string>{"a.Slow.begin"});
    run_for(0.5);
    EXPECT_EQ(Probe::journal().back(), "a.Slow.end");
}

TEST_F(ErrorModelTest, SendOfAnUnknownNameOnlyLogs) {
    load_json(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    Probe::journal().clear();
    obj("A").send("Nope");
    EXPECT_TRUE(Probe::journal().empty());
    EXPECT_TRUE(eng::log().contains("error: \"A\" has no method \"Nope\""));
}

}  // namespace

namespace {

TEST_F(ErrorModelTest, GenericComponentsCallOnStartAndLoadUnknownScenesOnlyLog) {
    load_json(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
      {"name": "Starter", "components": [{"type": "CallOnStart", "target": "A", "method": "Ping"},
                                         {"type": "LoadSceneByName", "scene": "NoSuchLevel"}]}
    ]})");
    Probe::journal().clear();
    step();
    EXPECT_NE(std::find(Probe::journal().begin(), Probe::journal().end(), "a.Ping"), Probe::journal().end());
    obj("Starter").send("Load");
    step();
    EXPECT_TRUE(eng::log().contains("error: scene \"NoSuchLevel\" cannot be loaded"));
    EXPECT_NE(world().try_find("A"), nullptr);  // nothing else happened
}

}  // namespace
