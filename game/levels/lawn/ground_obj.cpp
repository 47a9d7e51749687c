/*
 * Plays the lawn level as a chain in which each step triggers the next. The start sets the count
 * to lane 1 and drives that lane's mower in, the end of the drive calls back, and the next entry
 * of Drag is then brought into play. After the start this code only reads Grass_Count, so the
 * level moves on when CutterMov is called again with a raised count. Mowers are driven in by name
 * but made draggable by index, so Drag must keep the order of the lane table.
 */
#include "game/levels/lawn/ground_obj.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/levels/lawn/ground_drag.hpp"
#include "game/levels/lawn/lawn_lanes.hpp"
#include "game/shell/sound.hpp"

namespace game {

namespace {
constexpr int kFirstPiece = lawn::kLaneCount;  // Drag entries from here on rise into view
constexpr float kRiseSpeed = 5.0f;
}  // namespace

void GroundObj::reflect_class() {
    register_level_controller<GroundObj>("GroundObj")
        .static_field("Grass_Count", &GroundObj::Grass_Count)
        .method("CutterMov", &GroundObj::CutterMov)
        .method("CutterComp", &GroundObj::CutterComp);
}

void GroundObj::start() {
    level::scene_start(*this, next);
    Grass_Count = 1;
    CutterMov();
}

void GroundObj::update() { level::every_frame(next); }

void GroundObj::CutterMov() {
    if (const lawn::Lane* lane = lawn::lane(Grass_Count)) {
        // Lane 2, for example, waits 1.5 s and then drives to x -3.74 at speed 2; y is not given,
        // so the mower stays on its line. The callback is a string and must match the name
        // registered in reflect_class.
        eng::tween::move_local_to(eng::find(lane->mower), {.to = {.x = lane->drive_in_x},
                                                           .speed = lawn::kDriveInSpeed,
                                                           .delay = lane->drive_in_delay,
                                                           .on_complete = "CutterComp",
                                                           .on_complete_target = eng::ObjectRef(game_object())});
        return;
    }
    // Counts 1 to 6 have returned above, so 7 alone clears the lawn; a count such as 0 does
    // nothing.
    if (Grass_Count != lawn::kMownLawn) return;
    sound::stop("LawnSound");
    eng::destroy(eng::find("Truck"));
    eng::destroy(eng::find("Grass"));
    Adding();
}

void GroundObj::CutterComp() { Adding(); }

void GroundObj::Adding() {
    eng::GameObject* task = level::adding_steps(Drag, c, level::RewardOrder::task_sound_after);
    if (!task) return;
    // Indices 0 to 5 already stand on the lawn and can be dragged at once. From 6 on the piece is
    // only set moving here, and CompAnim is what makes it draggable.
    if (c < kFirstPiece)
        level::make_draggable<GroundDrag, selectEffect>(*task);  // a mower that has just driven in
    else
        level::slide_in(*task, {.y = 0.0f}, kRiseSpeed, game_object());
}

void GroundObj::CompAnim() { level::make_draggable<GroundDrag, selectEffect>(level::task_object(Drag, c)); }

void GroundObj::OnNextBtn() { level::go_next(*this); }

void GroundObj::gohome() { level::go_home(*this); }

}  // namespace game
