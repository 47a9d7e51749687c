#pragma once
#include <memory>

#include "engine/tween/tween_system.hpp"
#include "support/core_fixture.hpp"

namespace tween_test {

// The object model with the tween system installed where the program has it, after routines.
class TweenLevelTest : public testing_support::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        tweens_ = &engine().install(std::make_unique<eng::TweenSystem>(), eng::FramePhase::AfterRoutines);
    }
    eng::TweenSystem& tweens() { return *tweens_; }

private:
    eng::TweenSystem* tweens_ = nullptr;
};

}  // namespace tween_test
