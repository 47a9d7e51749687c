#pragma once
// Small helpers for the physics and input tests: the core with physics installed, a camera,
// boxes and a component that writes down every pointer and contact callback it gets.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics.hpp"
#include "support/core_fixture.hpp"

namespace physics_test {

// Writes "<object>.<callback>[ <other object>]" into one journal shared by the test.
class Recorder : public eng::Component {
public:
    // The vector lives until the process ends, so lines from an earlier test stay until a caller
    // clears them through this reference.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    // Compares whole lines: "A.enter" does not count "A.enter B".
    static long count(const std::string& line) {
        return std::count(journal().begin(), journal().end(), line);
    }

    bool throw_on_down = false;
    bool throw_on_enter = false;
    bool destroy_on_enter = false;  // as a grass tuft does when a mower reaches it

    void on_pointer_down() override {
        note("down");
        // The line is noted first, so the journal shows the callback even if this lookup of a
        // missing name throws.
        if (throw_on_down) eng::find("NoSuchThing");
    }
    void on_pointer_drag() override { note("drag"); }
    void on_pointer_up() override { note("up"); }
    void on_trigger_enter(eng::Collider& o) override {
        note("enter", o);
        // Comes after the note, which still needs the owner's name, and before the throw, so with
        // both flags set the destroy request has already been made.
        if (destroy_on_enter) eng::destroy(game_object());
        if (throw_on_enter) eng::find("NoSuchThing");
    }
    void on_trigger_stay(eng::Collider& o) override { note("stay", o); }
    void on_trigger_exit(eng::Collider& o) override { note("exit", o); }
    void on_trigger_enter_2d(eng::Collider2D& o) override { note("enter2d", o); }
    void on_trigger_stay_2d(eng::Collider2D& o) override { note("stay2d", o); }
    void on_trigger_exit_2d(eng::Collider2D& o) override { note("exit2d", o); }

private:
    void note(const std::string& what) { journal().push_back(game_object().name() + "." + what); }
    void note(const std::string& what, eng::Component& other) {
        journal().push_back(game_object().name() + "." + what + " " + other.game_object().name());
    }
};

inline eng::GameObject& make_camera(eng::World& w, eng::Vec3 position = {0, 0, -10}, float size = 5) {
    eng::GameObject& cam = w.create("Main Camera");
    // screen_of depends on Camera::main(), so the camera is tagged here rather than in each test.
    cam.set_tag("MainCamera");
    cam.transform().set_position(position);
    cam.add<eng::Camera>().orthographic_size = size;
    return cam;
}

// An object at `position` with a box collider of `size` and a recorder.
inline eng::GameObject& make_box(eng::World& w, const std::string& name, eng::Vec3 position, eng::Vec3 size = {1, 1, 0.2f},
                                 bool trigger = true) {
    eng::GameObject& o = w.create(name);
    o.transform().set_position(position);
    auto& c = o.add<eng::BoxCollider>();
    c.size = size;
    c.is_trigger = trigger;
    o.add<Recorder>();
    return o;
}

inline eng::GameObject& make_flat_box(eng::World& w, const std::string& name, eng::Vec3 position, eng::Vec2 size = {1, 1},
                                      bool trigger = true) {
    eng::GameObject& o = w.create(name);
    o.transform().set_position(position);
    auto& c = o.add<eng::BoxCollider2D>();
    c.size = size;
    c.is_trigger = trigger;
    o.add<Recorder>();
    return o;
}

// The object model with physics installed where the program has it, after routines and tweens.
class PhysicsLevelTest : public testing_support::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        physics_ = &engine().install(std::make_unique<eng::Physics>(), eng::FramePhase::AfterRoutines);
    }
    eng::Physics& physics() { return *physics_; }

private:
    eng::Physics* physics_ = nullptr;
};

}  // namespace physics_test
