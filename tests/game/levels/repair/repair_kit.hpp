#pragma once
#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "support/engine_fixture.hpp"

namespace repair_test {

// A small repair bench: the controller with "Fixed", "Hammer" and two rope pieces ("Red1",
// then "GreenD2") in Drag, each with its mark, plus the sounds, bursts, "RopeScene", "Rope" and
// "PHammer" the drag reaches for. Tools stand at z -1, marks at their own depth.
struct BenchSetup {
    float mark_z = -1.0f;        // depth of every mark
    std::string extra_objects;   // more root objects, each with a leading comma
};
std::string bench_scene(const BenchSetup& setup = {});

class RepairTest : public testing_support::EngineTest {
protected:
    void SetUp() override;

    void load_repairing();  // the real scene
    game::RepairingObj& controller();

    // Steps until `done` holds; the frames it took, or -1 after `limit`.
    int step_until(const std::function<bool()>& done, int limit = 1800);
    [[nodiscard]] bool playing(const std::string& name);      // a sound object by name
    [[nodiscard]] float alpha(const std::string& path);       // of its Sprite
    [[nodiscard]] int task_sounds_playing();
    [[nodiscard]] bool draggable(const std::string& path);    // has a started RepairingDrag

    void press(eng::Vec3 world);
    void move(eng::Vec3 world);
    void release(eng::Vec3 world);
    // Presses the object where it stands, slides it to `to` in `moves` frames, and lets go
    // unless told not to (a placed object gets no release).
    void drag(const std::string& path, eng::Vec3 to, int moves = 8, bool let_go = true);
    // A tap on a shown button: press and release over it, then the frames its press takes.
    void tap(const std::string& path);
};

}  // namespace repair_test
