/*
 * Runs the level from the intro bar to the last tool. A tap on a piece of equipment starts
 * zoom_onto, which moves the camera, waits and calls Adding for that piece's first tool;
 * SlideSponge calls Adding again as tools finish. The member c ties the steps together, choosing
 * both the tool and the stage it belongs to.
 */
#include "game/levels/cleaning/cleaning_obj.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/cleaning/cleaning_drag.hpp"
#include "game/levels/cleaning/cleaning_stages.hpp"
#include "game/levels/common/camera_shot.hpp"
#include "game/levels/common/intro_bar.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/levels/common/stage.hpp"

namespace game {

namespace {
constexpr float kZoomSeconds = 1.0f;
constexpr float kCameraDelay = 0.1f;
// Half a second after the 1 s zoom ends. The camera's move is timed by speed and may still be
// running: (0, 0) to (-2.02, -1.1) at speed 1 takes about 2.3 s.
constexpr double kToolAfter = 1.5;  // seconds from the zoom to the first tool
}  // namespace

// The three click names must match the `routine` strings in cleaning::kStages.
void CleaningObj::reflect_class() {
    register_level_controller<CleaningObj>("CleaningObj")
        .static_field("binCount", &CleaningObj::binCount)
        .static_field("Clean", &CleaningObj::Clean)
        .method("Slide_Click", &CleaningObj::Slide_Click)
        .method("SeeSaw_Click", &CleaningObj::SeeSaw_Click)
        .method("CandyShop_Click", &CleaningObj::CandyShop_Click);
}

void CleaningObj::start() {
    // Set before the bar starts, so the intro asks for no ad.
    once = true;
    level::scene_start(*this, next);
    IntroBar{isOk, Obj, bar, once}.begin();
    level::play_reward_burst();
    // These are static and outlive the scene. With Clean left at 3, the next piece would count as
    // 4, and Next_Do would neither open a piece nor finish the level.
    binCount = 0;
    Clean = 0;
}

void CleaningObj::update() {
    level::every_frame(next);
    if (isOk) IntroBar{isOk, Obj, bar, once}.step([this] { CallAd(); });
}

void CleaningObj::Adding() {
    eng::GameObject* tool = level::adding_steps(Drag, c, level::RewardOrder::whole_first);
    if (!tool) return;
    // Four tools to a stage: c = 3 gives 3 / 4 = 0, the Slide, and c = 4 gives the SeeSaw.
    const cleaning::Stage* stage = cleaning::stage_of_tool(c);
    if (!stage) return;
    level::slide_in(*tool, {.x = stage->tool_point.x, .y = stage->tool_point.y}, stage->tool_speed, game_object());
}

void CleaningObj::CompAnim() { level::make_draggable<CleaningDrag, selectEffect>(level::task_object(Drag, c)); }

void CleaningObj::CallAd() { MobAdsNetwork::instance().ShowInterstitial(); }

eng::Routine CleaningObj::Slide_Click() { return zoom_onto(cleaning::kStages[0]); }
eng::Routine CleaningObj::SeeSaw_Click() { return zoom_onto(cleaning::kStages[1]); }
eng::Routine CleaningObj::CandyShop_Click() { return zoom_onto(cleaning::kStages[2]); }

// The reference is used after the routine has been suspended, so it must name something lasting,
// as the kStages entries do, not a temporary.
eng::Routine CleaningObj::zoom_onto(const cleaning::Stage& stage) {
    co_await eng::next_frame();
    // Its button goes off with the first step, so a second tap cannot start the routine again.
    level::set_button_enabled(stage.equipment, false);
    level::hide_indicator(stage.indicator);
    level::zoom_camera(*MyCamera, {.size = level::kZoomInSize,
                                   .seconds = kZoomSeconds,
                                   .to = stage.camera,
                                   .speed = stage.camera_speed,
                                   .delay = kCameraDelay,
                                   .ease = stage.camera_ease});
    co_await eng::seconds(kToolAfter);
    // Brings only the first tool. The cloth, last of the four, does not call Adding, so the next
    // piece's tools wait for its tap.
    Adding();
}

void CleaningObj::OnNextBtn() { level::go_next(*this); }

void CleaningObj::gohome() { level::go_home(*this); }

}  // namespace game
