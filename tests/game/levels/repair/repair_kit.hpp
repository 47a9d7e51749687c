#pragma once
#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/base/math.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "support/scene_fixture.hpp"

namespace repair_test {

// A small repair bench: the controller with "Fixed", "Hammer" and two rope pieces ("Red1",
// then "GreenD2") in Drag, each with its mark, plus the sounds, bursts, "RopeScene", "Rope" and
// "PHammer" the drag reaches for. Tools stand at z -1, marks at their own depth.
struct BenchSetup {
    float mark_z = -1.0f;        // depth of every mark
    std::string extra_objects;   // more root objects, each with a leading comma
};
std::string bench_scene(const BenchSetup& setup = {});

class RepairTest : public testing_support::SceneTest {
protected:
    void SetUp() override;

    game::RepairingObj& controller();

    [[nodiscard]] bool playing(const std::string& name);      // a sound object by name
    [[nodiscard]] float alpha(const std::string& path);       // of its Sprite
    [[nodiscard]] int task_sounds_playing();
    [[nodiscard]] bool draggable(const std::string& path);    // has a started RepairingDrag

    static void press(eng::Vec3 world);
    static void move(eng::Vec3 world);
    static void release(eng::Vec3 world);
    // Presses the object where it stands, slides it to `to` in `moves` frames, and lets go
    // unless told not to (a placed object gets no release).
    void drag(const std::string& path, eng::Vec3 to, int moves = 8, bool let_go = true);
    using SceneTest::drag;
};

// The real "Repairing" scene, entered from the menu as a child comes (so the ads are up), with
// the intro over and its ad closed.
class RepairSceneTest : public RepairTest {
protected:
    void SetUp() override;
    // The intro left running: entered and started, nothing else.
    void enter();
    void skip_intro();

    // Makes a tool draggable where it would arrive, as Adding and CompAnim leave it: Drag[k]
    // shown at `local`, c = k, then CompAnim.
    void bring_in(int k, eng::Vec3 local);
    [[nodiscard]] bool button_on(const std::string& path);
    [[nodiscard]] bool indicator(int k);
    [[nodiscard]] bool tweening(const std::string& path);
    // Opens a piece of equipment as the stage before it does: its TouchButton on, and its
    // collider too unless `with_collider` is false.
    void level_open(const std::string& path, bool with_collider = true);
    // Calls a routine of the controller by name, as its button does.
    void send(const std::string& method, int number = 0);
};

}  // namespace repair_test
