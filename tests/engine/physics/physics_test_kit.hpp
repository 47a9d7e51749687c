/*
 * Sets up scene objects in a given World and turns world points into queued pointer events. The
 * box makers attach a Recorder to each object they create, so engine callbacks become text lines
 * in one journal that a test reads or counts. The pointer helpers convert through the main camera,
 * so one must exist before they are called. Stepping the engine and emptying the journal are left
 * to the test.
 */
#pragma once
// Small helpers for the input and physics tests: a camera, boxes, pointer events at world points
// and a component that writes down every pointer and contact callback it gets.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics.hpp"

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

// Dereferences the main camera unchecked. The conversion happens at the call, so moving the camera
// later leaves queued events where they were.
inline eng::Vec2 screen_of(eng::Vec3 world_point) { return eng::Camera::main()->world_to_screen(world_point); }

inline void send(eng::InputEvent::Type type, eng::Vec3 world_point, std::int64_t finger = -1) {
    eng::input().queue({type, screen_of(world_point), finger});
}
inline void press_at(eng::Vec3 p) { send(eng::InputEvent::Type::PointerDown, p); }
inline void move_to(eng::Vec3 p) { send(eng::InputEvent::Type::PointerMove, p); }
inline void release_at(eng::Vec3 p) { send(eng::InputEvent::Type::PointerUp, p); }

}  // namespace physics_test
