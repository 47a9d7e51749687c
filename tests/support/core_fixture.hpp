#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "support/frame.hpp"
#include "support/temp_folder.hpp"

namespace testing_support {

// The object model alone: a fresh EngineCore per test (the world, routines, settings in memory,
// the frame loop) with no subsystem installed and Probe registered. Objects are made in code; a
// layer's own fixture installs its subsystem in SetUp.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::EngineCore& engine() { return *engine_; }
    eng::World& world() { return engine_->world(); }

    // An object made in code (shown), at the root or under `parent`.
    eng::GameObject& make(const std::string& name, eng::GameObject* parent = nullptr);
    void step(int frames = 1);  // fixed 1/60 s frames
    void run_for(double seconds);  // frames until this much real time has passed
    eng::GameObject& obj(const std::string& path);  // by path, hidden objects too; fails the test if missing

    virtual eng::EngineConfig config();
    std::string temp_dir() { return temp_.path(); }  // a fresh folder for this test

    std::unique_ptr<eng::EngineCore> engine_;

private:
    TempFolder temp_;
};

}  // namespace testing_support
