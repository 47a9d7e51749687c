#include <gtest/gtest.h>

#include <functional>

#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "support/core_fixture.hpp"

using testing_support::CoreTest;

namespace {

// The main camera is remembered between calls; every change that can make another camera the
// main one must be seen at the very next call, within the same frame.
class MainCameraTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        make("Plain").add<eng::Camera>();
        eng::GameObject& main = make("Main", &make("Rig"));
        main.set_tag("MainCamera");
        main.add<eng::Camera>();
        step();
    }
    eng::Camera* camera_of(const char* path) { return obj(path).try_get<eng::Camera>(); }
};

TEST_F(MainCameraTest, AChangeIsSeenAtTheNextCall) {
    struct Case {
        const char* change;
        std::function<void()> apply;
        const char* expected;  // path of the camera then main, or null for none
    };
    const Case cases[] = {
        {"tagged camera hidden", [this] { obj("Rig/Main").set_active(false); }, "Plain"},
        {"its parent hidden", [this] { obj("Rig").set_active(false); }, "Plain"},
        {"its component disabled", [this] { camera_of("Rig/Main")->set_enabled(false); }, "Plain"},
        {"its tag taken away", [this] { obj("Rig/Main").set_tag("Untagged"); }, "Plain"},
        {"its object destroyed", [this] { world().destroy(obj("Rig/Main")); }, "Plain"},
        {"its component destroyed", [this] { world().destroy(*camera_of("Rig/Main")); }, "Plain"},
        {"the other tagged instead",
         [this] {
             obj("Rig/Main").set_tag("Untagged");
             obj("Plain").set_tag("MainCamera");
         },
         "Plain"},
        {"every camera hidden",
         [this] {
             obj("Rig").set_active(false);
             obj("Plain").set_active(false);
         },
         nullptr},
        {"a new tagged camera before it",
         [this] {
             obj("Rig/Main").set_tag("Untagged");
             eng::GameObject& fresh = world().create("Fresh");
             fresh.set_tag("MainCamera");
             fresh.add<eng::Camera>();
         },
         "Fresh"},
    };
    bool fresh = true;  // the fixture's own engine serves the first case
    for (const Case& c : cases) {
        if (!fresh) {
            TearDown();
            SetUp();
        }
        fresh = false;
        ASSERT_EQ(eng::Camera::main(), camera_of("Rig/Main")) << c.change;
        c.apply();
        eng::Camera* expected = c.expected ? camera_of(c.expected) : nullptr;
        EXPECT_EQ(eng::Camera::main(), expected) << c.change << ", at once";
        step();  // and after the frame, when destroyed objects are really gone
        EXPECT_EQ(eng::Camera::main(), expected) << c.change << ", a frame later";
    }
}

TEST_F(MainCameraTest, ANewWorldIsNeverAnsweredFromTheOldOne) {
    eng::Camera* before = eng::Camera::main();
    ASSERT_NE(before, nullptr);
    TearDown();
    SetUp();  // a new engine, perhaps at the same addresses
    EXPECT_EQ(eng::Camera::main(), camera_of("Rig/Main"));
    world().destroy_scene_objects();
    step();
    EXPECT_EQ(eng::Camera::main(), nullptr);
}

}  // namespace
