/*
 * Gives each test its own core engine and moves it on by fixed frames, with no wall-clock waiting.
 * State that outlives an engine, the probe journal and the log, is emptied before the next one is
 * built.
 */
#include "support/core_fixture.hpp"

#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "support/probe.hpp"

namespace testing_support {

eng::EngineConfig CoreTest::config() {
    eng::EngineConfig c;
    c.assets_dir = PLAYGROUND_ASSETS_DIR;
    c.headless = true;
    return c;
}

void CoreTest::SetUp() {
    Probe::register_class();
    Probe::journal().clear();
    eng::log().clear();
    engine_ = std::make_unique<eng::EngineCore>(config());
}

void CoreTest::TearDown() {
    engine_.reset();
    temp_.clear();
}

eng::GameObject& CoreTest::make(const std::string& name, eng::GameObject* parent) {
    return world().create(name, parent);
}

void CoreTest::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->frame(kFrame);
}

// The 1e-9 absorbs rounding in the summed frame times: 0.5 s is 30 frames, and a sum just short of
// it would otherwise cost a 31st. Zero seconds runs none.
void CoreTest::run_for(double seconds) {
    const double end = engine_->time().real_time + seconds - 1e-9;
    while (engine_->time().real_time < end) engine_->frame(kFrame);
}

eng::GameObject& CoreTest::obj(const std::string& path) {
    eng::GameObject* o = world().find_path(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

}  // namespace testing_support
