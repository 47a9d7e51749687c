/*
 * Builds a full headless engine for each test, fills its world from JSON and steps it by fixed
 * frames. Inline text and fixture files take the same path through the scene loader. Objects are
 * then looked up by path, and a missing one throws, which ends the test.
 */
#include "support/engine_fixture.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/scene_loader.hpp"
#include "game/register_game.hpp"
#include "game/test_scenes/register_test_scenes.hpp"
#include "support/probe.hpp"

namespace testing_support {

eng::EngineConfig EngineTest::config() {
    eng::EngineConfig c;
    c.assets_dir = PLAYGROUND_ASSETS_DIR;
    c.headless = true;
    return c;
}

// The component types are registered before a test can load a scene that names them. config() and
// platform_options() are virtual and called here, not in a constructor, so a derived fixture's
// versions take effect.
void EngineTest::SetUp() {
    game::register_game_components();
    game::register_test_scene_components();
    Probe::register_class();
    Probe::journal().clear();
    eng::log().clear();
    engine_ = std::make_unique<eng::Engine>(config(), eng::desktop::install(platform_options()));
}

// The engine goes first, so that its shutdown still finds the temporary folder in place.
void EngineTest::TearDown() {
    engine_.reset();
    temp_.clear();
}

// Adds to the world as it stands; objects from an earlier call are not removed here.
void EngineTest::load_json(const std::string& text, const std::string& file) {
    auto data = eng::SceneLoader::parse(text, file);
    eng::SceneLoader::instantiate(*data, world());
}

void EngineTest::load_fixture(const std::string& name) {
    const std::string path = std::string(PLAYGROUND_FIXTURES_DIR) + "/" + name + ".json";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("missing fixture " + path);
    std::stringstream s;
    s << in.rdbuf();
    load_json(s.str(), path);
}

void EngineTest::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->frame(kFrame);
}

void EngineTest::run_for(double seconds) {
    const double end = engine_->time().real_time + seconds - 1e-9;
    while (engine_->time().real_time < end) engine_->frame(kFrame);
}

eng::GameObject& EngineTest::obj(const std::string& path) {
    eng::GameObject* o = world().find_path(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

}  // namespace testing_support
