#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "support/frame.hpp"
#include "support/temp_folder.hpp"

namespace testing_support {

// A fresh engine per test, with the real assets and the game's components registered.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::Engine& engine() { return *engine_; }
    eng::World& world() { return engine_->world(); }

    // Builds a scene from JSON text, as the loader does with a file.
    void load_json(const std::string& text, const std::string& file = "inline.json");
    void load_fixture(const std::string& name);  // tests/fixtures/<name>.json
    void step(int frames = 1);                   // fixed 1/60 s frames
    // Frames until this much real time has passed: the game clock may stand still meanwhile
    // (under a full-screen ad), and a wait must still end.
    void run_for(double seconds);
    eng::GameObject& obj(const std::string& path);  // by path, hidden objects too; fails the test if missing

    virtual eng::EngineConfig config();
    virtual eng::desktop::DesktopOptions platform_options() { return {}; }  // simulated ads, reachability
    std::string temp_dir() { return temp_.path(); }  // a fresh folder for this test

    std::unique_ptr<eng::Engine> engine_;

private:
    TempFolder temp_;
};

}  // namespace testing_support
