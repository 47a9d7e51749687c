#pragma once
// The input tests' level: the core with physics (what a press lands on) and input installed where
// the program has them, and pointer events queued at the screen position of world points.
#include <cstdint>
#include <memory>

#include "../physics/physics_test_kit.hpp"
#include "engine/input/input.hpp"

namespace input_test {

class InputLevelTest : public physics_test::PhysicsLevelTest {
protected:
    void SetUp() override {
        PhysicsLevelTest::SetUp();
        input_ = &engine().install(std::make_unique<eng::Input>(), eng::FramePhase::BeforeUpdate);
    }
    eng::Input& input() { return *input_; }

private:
    eng::Input* input_ = nullptr;
};

inline eng::Vec2 screen_of(eng::Vec3 world_point) { return eng::Camera::main()->world_to_screen(world_point); }

inline void send(eng::InputEvent::Type type, eng::Vec3 world_point, std::int64_t finger = -1) {
    eng::input().queue({type, screen_of(world_point), finger});
}
inline void press_at(eng::Vec3 p) { send(eng::InputEvent::Type::PointerDown, p); }
inline void move_to(eng::Vec3 p) { send(eng::InputEvent::Type::PointerMove, p); }
inline void release_at(eng::Vec3 p) { send(eng::InputEvent::Type::PointerUp, p); }

}  // namespace input_test
