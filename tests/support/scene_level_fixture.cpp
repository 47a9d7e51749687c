/*
 * Adds scene loading to the core fixture: a scene manager and a few generic components, without
 * the full engine. Tests can then build objects from JSON text or a fixture file.
 */
#include "support/scene_level_fixture.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/camera.hpp"
#include "engine/scene/generic_components.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"

namespace testing_support {

// The base SetUp comes first because engine() dereferences a pointer that is null until then. The
// static initialiser runs once per process, however many tests call this.
void SceneLevelTest::SetUp() {
    CoreTest::SetUp();
    static const bool registered = [] {
        eng::Camera::reflect_class();
        eng::CallOnStart::reflect_class();
        eng::LoadSceneByName::reflect_class();
        return true;
    }();
    (void)registered;
    // The engine takes ownership; scenes_ only points at the manager and must not be used after
    // TearDown.
    scenes_ = &engine().install(std::make_unique<eng::SceneManager>(engine()), eng::FramePhase::AfterDestruction);
}

void SceneLevelTest::load_json(const std::string& text, const std::string& file) {
    auto data = eng::SceneLoader::parse(text, file);
    eng::SceneLoader::instantiate(*data, world());
}

void SceneLevelTest::load_fixture(const std::string& name) {
    const std::string path = std::string(PLAYGROUND_FIXTURES_DIR) + "/" + name + ".json";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("missing fixture " + path);
    std::stringstream s;
    s << in.rdbuf();
    load_json(s.str(), path);
}

}  // namespace testing_support
