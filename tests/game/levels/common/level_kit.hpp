#pragma once
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object_ref.hpp"
#include "game/levels/common/drag_roles.hpp"
#include "game/levels/common/level_drag.hpp"

// Fixture pieces for the level framework's tests: a small level drag and small controllers built
// on the framework, each noting what it did. Pointer events come from support/pointer.hpp.
namespace level_test {

std::vector<std::string>& journal();
void register_components();  // once per test binary

// A level drag shaped like the decoration's: draw order 55 and the mark at half alpha while
// held, its own depth kept, placed closer than 0.4 to its mark. Notes every hook it runs.
class TestDrag : public game::LevelDrag {
public:
protected:
    void press_sound() override;
    void press_steps() override;
    float drag_z() const override { return current_z(); }
    void follow(eng::Vec3 target) override;
    bool placed(eng::Vec3 target) override;
    void on_placed() override;
    void release_steps() override;
    void after_resume_steps() override;
};

// The skeleton's defaults in the basket's style (stays shown when retired, records only Pos and
// Sort): no press or release steps, z 0 while dragged, placed closer than 0.4 to its mark.
class KeepShownDrag : public game::LevelDrag {
public:
    KeepShownDrag() : LevelDrag(Style{.hide_on_retire = false, .records_lane_points = false}) {}

protected:
    bool placed(eng::Vec3) override { return measure_mark_distance() < 0.4f; }
    void on_placed() override { OnEnableFalse(); }
};

// A drag with three roles, each noting its steps: a piece ("Slices": lifted over its mark,
// placed closer than 0.4), a water gun (named "WaterGun" or "WaterGun1": its jet, child 0, shown
// while held, a note every drag frame) and a mower ("Cutter": does not follow, stays where let go).
// Anything else plays the plain role.
class RoleProbeDrag : public game::RoleDrag<RoleProbeDrag> {
public:
    RoleProbeDrag() : RoleDrag(roles()) {}

private:
    static std::span<const Role> roles();
    void piece_press();
    bool piece_near(eng::Vec3);
    void piece_placed();
    void piece_release();
    void gun_press();
    void gun_drag();
    void gun_release();
};

// A controller with the finale only; `decor` picks the decoration level's Next button.
class FinaleProbeObj : public eng::Component {
public:
    static inline bool next = false;
    bool decor = false;
    int finales = 0;
    void update() override;
};

// A controller with the intro bar; notes when the ad is asked for and when the bar is done.
class IntroProbeObj : public eng::Component {
public:
    bool isOk = false;
    eng::ObjectRef Obj, bar;
    bool once = false;
    struct Event {
        std::uint64_t frame;
        float width;
    };
    std::vector<Event> ads, finished;
    void start() override;
    void update() override;
};

// A controller with Adding and CompAnim: `slide` brings Drag[c] up to local y 0 at speed 5
// (CompAnim on arrival), else it is made draggable at once.
class AddingProbeObj : public eng::Component {
public:
    std::vector<eng::ObjectRef> Drag;
    int c = -1;
    bool soundAfter = false;  // the lawn's reward order
    bool slide = false;
    void Adding();
    void CompAnim();
};

}  // namespace level_test
