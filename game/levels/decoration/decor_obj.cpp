/*
 * Runs the decoration scene from its opening reward to its end buttons. The stickers and the
 * tapped present report to one static counter, and the call that brings it to the target raises
 * the finale, which update picks up through next. The counter outlives the scene's controller, so
 * start has to clear it before anything is counted.
 */
#include "game/levels/decoration/decor_obj.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/ads/rate_calls.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/levels/repair/repairing_drag.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/touch_button.hpp"

namespace game {

void DecorObj::reflect_class() {
    register_level_controller<DecorObj>("DecorObj")
        .field("Decor", &DecorObj::Decor)
        .static_field("Drag_Count", &DecorObj::Drag_Count)
        .method("DecorComp", &DecorObj::DecorComp)
        .method("OnReplayBtn", &DecorObj::OnReplayBtn)
        .method("OnHomeBtn", &DecorObj::OnHomeBtn)
        .method("OnRateUs", &DecorObj::OnRateUs);
}

void DecorObj::start() {
    level::scene_start(*this, next);
    // Counted from zero before anything can fail: a count left over from the last visit would
    // carry this one past six without a finale.
    Drag_Count = 0;
    level::play_reward_burst();
    // The chosen tray serves as a child index of Trays, so it must be zero or more: the cast would
    // turn -1 into a huge index.
    const int tray = GameManager::Instance().ColorTray;
    eng::find("Trays").child(static_cast<std::size_t>(tray)).set_active(true);
    rate_popup_show_if_due();
}

void DecorObj::update() { level::every_frame(next, level::kDecorNextButton); }

void DecorObj::count_decoration() {
    ++Drag_Count;
    // Tested for equality, so the finale is raised at the sixth call and a seventh would return
    // here. Bar is looked up with try_find, so a scene without it still ends normally.
    if (Drag_Count != kDecorations) return;
    level::finish_level<DecorObj>();
    if (eng::GameObject* bar = eng::try_find("Bar")) bar->set_active(false);
}

void DecorObj::DecorComp() {
    level::play_task_reward();
    eng::GameObject& present = eng::find("Decor");
    present.get<TouchButton>().set_enabled(false);  // it works once
    // Alpha 0 hides the present while its object stays active.
    present.get<eng::Sprite>().color = {1, 1, 1, 0};
    Decor->set_active(true);
    count_decoration();
}

void DecorObj::OnReplayBtn() {
    rate_popup_count_custom_event();
    MobAdsNetwork::instance().showBanner();
    level::go_next(*this);
}

void DecorObj::OnHomeBtn() {
    rate_popup_count_custom_event();
    MobAdsNetwork::instance().showBanner();
    level::go_end_home(*this);
}

void DecorObj::OnRateUs() {}

void DecorObj::gohome() { level::go_home(*this); }

void DecorObj::Adding() {
    eng::GameObject* task = level::adding_steps(Drag, c, level::RewardOrder::whole_first);
    if (task) level::make_draggable<RepairingDrag, ScaleBtnEffect>(*task);
}

// Works on the entry c already points at, without raising it; before the first Adding c is -1,
// outside Drag, and task_object throws.
void DecorObj::CompAnim() {
    level::make_draggable<RepairingDrag, ScaleBtnEffect>(level::task_object(Drag, c));
}

}  // namespace game
