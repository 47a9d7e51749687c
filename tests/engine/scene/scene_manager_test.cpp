#include "engine/scene/scene_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/base/errors.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/scene_loader.hpp"
#include "support/scene_level_fixture.hpp"
#include "support/probe.hpp"

namespace {

// Assets of its own: a build list of "Menu" and "Level", where only "Menu" has a file, and a
// test scene "Extra" with a file but outside the build list.
class SceneManagerTest : public testing_support::SceneLevelTest {
protected:
    eng::EngineConfig config() override {
        eng::EngineConfig c = SceneLevelTest::config();
        c.assets_dir = temp_dir();
        return c;
    }
    void SetUp() override {
        SceneLevelTest::SetUp();
        std::filesystem::create_directories(scenes_dir());
        write("scenes.json", R"({"boot": "Menu", "build": ["Menu", "Level"]})");
        write("Menu.json", R"({"objects": [{"name": "MenuThing"}]})");
        write("Extra.json", R"({"objects": [{"name": "ExtraThing"}]})");
        scenes().read_build_list();
        scenes().load_now("Menu");
    }
    std::string scenes_dir() { return temp_dir() + "/scenes"; }
    void write(const std::string& name, const std::string& text) { std::ofstream(scenes_dir() + "/" + name) << text; }
};

TEST_F(SceneManagerTest, ALoadThatCannotHappenSaysWhyAndKeepsTheScene) {
    struct Case {
        const char* what;
        void (*load)(eng::SceneManager&);
        std::string says;
    };
    const std::string level_file = temp_dir() + "/scenes/Level.json";
    const Case cases[] = {
        {"in the build list, no file", [](eng::SceneManager& s) { s.load("Level"); },
         "scene \"Level\" cannot be loaded: it is in the build list but its file " + level_file + " is missing"},
        {"by build index, no file", [](eng::SceneManager& s) { s.load(1); },
         "scene \"Level\" cannot be loaded: it is in the build list but its file " + level_file + " is missing"},
        {"neither listed nor a file", [](eng::SceneManager& s) { s.load("Nowhere"); },
         "scene \"Nowhere\" cannot be loaded: it is not in the build list and has no file " + temp_dir() +
             "/scenes/Nowhere.json"},
        {"not a plain name", [](eng::SceneManager& s) { s.load("../Menu"); },
         "scene \"../Menu\" cannot be loaded: a scene name is a plain file name"},
    };
    for (const Case& c : cases) {
        eng::log().clear();
        c.load(scenes());
        EXPECT_TRUE(eng::log().contains(c.says)) << c.what << "; the log has:\n" << eng::log().lines().back();
        EXPECT_FALSE(scenes().load_pending()) << c.what;
        step();
        EXPECT_EQ(scenes().current(), "Menu") << c.what;
        EXPECT_NE(world().find_path("MenuThing"), nullptr) << c.what;
    }
}

TEST_F(SceneManagerTest, AListedSceneWithoutAFileFailsALoadAtOnceWithTheSameReason) {
    try {
        scenes().load_now("Level");
        ADD_FAILURE() << "loaded";
    } catch (const eng::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("it is in the build list but its file is missing"), std::string::npos)
            << e.what();
        EXPECT_EQ(e.file(), temp_dir() + "/scenes/Level.json");
    }
    EXPECT_EQ(scenes().current(), "Menu");
}

TEST_F(SceneManagerTest, ASceneWithAFileLoadsWhetherListedOrNot) {
    scenes().load("Extra");  // test scenes are started by name, outside the build list
    step();
    EXPECT_EQ(scenes().current(), "Extra");
    EXPECT_EQ(scenes().current_index(), -1);
    scenes().load(0);
    step();
    EXPECT_EQ(scenes().current(), "Menu");
    EXPECT_NE(world().find_path("MenuThing"), nullptr);
}

// A load can wait for what the next scene needs (its pictures, in the window): the scene on
// screen goes on meanwhile, and the wait has an end, so a slow machine still changes scene.
TEST_F(SceneManagerTest, ALoadWaitsWhileTheNextSceneIsNotReadyAndNeverForLong) {
    struct Case {
        const char* what;
        int ready_after;  // frames of "not yet"; -1: never ready
        int loaded_on;    // the frame, counted from the one that asked, that has the new scene
    };
    const Case cases[] = {
        {"ready at once", 0, 1},
        {"ready after two frames", 2, 3},
        {"never ready", -1, eng::SceneManager::kMaxLoadWaitFrames + 1},
    };
    for (const Case& c : cases) {
        scenes().load_now("Menu");
        int asked = 0;
        scenes().ready_to_load = [&](const eng::SceneData&) {
            ++asked;
            return c.ready_after >= 0 && asked > c.ready_after;
        };
        scenes().load("Extra");
        int frame = 0;
        while (scenes().current() != "Extra" && frame < 100) {
            step();
            ++frame;
            if (scenes().current() == "Menu") {
                EXPECT_NE(world().find_path("MenuThing"), nullptr) << c.what << ": the old scene goes on";
            }
        }
        EXPECT_EQ(frame, c.loaded_on) << c.what;
        EXPECT_NE(world().find_path("ExtraThing"), nullptr) << c.what;
        EXPECT_FALSE(scenes().load_pending()) << c.what;
        scenes().ready_to_load = nullptr;
    }
}
}  // namespace

namespace {

struct Loadable {
    const char* name;
    const char* why;  // empty: it loads; else a part of the reason
};

class SceneLoadableTest : public SceneManagerTest, public ::testing::WithParamInterface<Loadable> {};

TEST_P(SceneLoadableTest, SaysWhyAFileIsNoSceneOfThisBuild) {
    write("Trial.json", R"({"objects": [{"name": "Panel", "components": [{"type": "NotInThisBuild"}]}]})");
    const std::string why = scenes().why_not_loadable(GetParam().name);
    if (std::string(GetParam().why).empty())
        EXPECT_EQ(why, "");
    else
        EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(Names, SceneLoadableTest,
                         ::testing::Values(Loadable{"Menu", ""}, Loadable{"Extra", ""},
                                           Loadable{"Trial", "unknown component type \"NotInThisBuild\""},
                                           Loadable{"scenes", "scenes.json"}, Loadable{"Level", "missing"},
                                           Loadable{"../Menu", "plain file name"}));

}  // namespace

namespace {

// One more of an object as the scene's file has it: its children, a reference into itself that
// points at the copy's own child, one outside it that points at the scene's object.
TEST_F(SceneManagerTest, ACopyOfAnObjectIsMadeAsTheFileHasItBesideTheOriginal) {
    testing_support::Probe::register_class();
    write("Cards.json", R"({"objects": [
      {"name": "Controller"},
      {"name": "Row", "children": [
        {"name": "Card", "position": [1, 2, 0], "components": [{"type": "Probe", "label": "card", "number": 3,
                                                               "target": "Controller", "items": ["Row/Card/Badge"]}],
         "children": [{"name": "Badge", "active": false}]}]}]})");
    scenes().load_now("Cards");
    eng::GameObject& original = *world().find_path("Row/Card");
    original.get<testing_support::Probe>().number = 7;  // changed in play: the copy does not see it
    original.transform().set_local_position({5, 5, 0});

    eng::GameObject& copy = scenes().copy_object("Row/Card", "Card2");
    EXPECT_EQ(copy.path(), "Row/Card2");
    EXPECT_EQ(copy.transform().local_position(), (eng::Vec3{1, 2, 0}));
    const auto& probe = copy.get<testing_support::Probe>();
    EXPECT_EQ(probe.number, 3);
    EXPECT_EQ(probe.target.get(), world().find_path("Controller"));
    ASSERT_EQ(probe.items.size(), 1u);
    EXPECT_EQ(probe.items[0].get(), world().find_path("Row/Card2/Badge")) << "its own badge, not the original's";
    EXPECT_FALSE(world().find_path("Row/Card2/Badge")->active_self());
    EXPECT_NE(std::find(testing_support::Probe::journal().begin(), testing_support::Probe::journal().end(), "card.awake"),
              testing_support::Probe::journal().end());

    EXPECT_THROW(scenes().copy_object("Row/Nothing", "X"), eng::MissingError);
}

}  // namespace
