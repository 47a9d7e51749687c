#pragma once
#include <memory>

#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "support/scene_level_fixture.hpp"

namespace automation_test {

// What the driver works with: scenes, and the input (with the physics a press lands on)
// installed where the program has them.
class AutomationLevelTest : public testing_support::SceneLevelTest {
protected:
    void SetUp() override {
        SceneLevelTest::SetUp();
        engine().install(std::make_unique<eng::Input>(), eng::FramePhase::BeforeUpdate);
        engine().install(std::make_unique<eng::Physics>(), eng::FramePhase::AfterRoutines);
    }
};

}  // namespace automation_test
