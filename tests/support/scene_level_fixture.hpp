#pragma once
#include <string>

#include "support/core_fixture.hpp"

namespace eng {
class SceneManager;
}

namespace testing_support {

// The object model with scene files: the core with the scene manager installed and the classes
// a scene of this level names (Camera, the generic scene components, Probe) registered. Scenes
// come from JSON text, tests/fixtures/ or the assets folder's build list.
class SceneLevelTest : public CoreTest {
protected:
    void SetUp() override;

    eng::SceneManager& scenes() { return *scenes_; }
    // Builds a scene from JSON text, as the loader does with a file.
    void load_json(const std::string& text, const std::string& file = "inline.json");
    void load_fixture(const std::string& name);  // tests/fixtures/<name>.json

private:
    eng::SceneManager* scenes_ = nullptr;
};

}  // namespace testing_support
