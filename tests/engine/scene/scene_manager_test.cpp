#include "engine/scene/scene_manager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/base/errors.hpp"
#include "engine/base/log.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Assets of its own: a build list of "Menu" and "Level", where only "Menu" has a file, and a
// test scene "Extra" with a file but outside the build list.
class SceneManagerTest : public testing_support::EngineTest {
protected:
    eng::EngineConfig config() override {
        eng::EngineConfig c = EngineTest::config();
        c.assets_dir = temp_dir();
        return c;
    }
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(scenes_dir());
        write("scenes.json", R"({"boot": "Menu", "build": ["Menu", "Level"]})");
        write("Menu.json", R"({"objects": [{"name": "MenuThing"}]})");
        write("Extra.json", R"({"objects": [{"name": "ExtraThing"}]})");
        engine().scenes().read_build_list();
        engine().scenes().load_now("Menu");
    }
    std::string scenes_dir() { return temp_dir() + "/scenes"; }
    void write(const std::string& name, const std::string& text) { std::ofstream(scenes_dir() + "/" + name) << text; }
    eng::SceneManager& scenes() { return engine().scenes(); }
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

}  // namespace
