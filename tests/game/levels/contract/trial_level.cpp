/*
 * Builds a small playable level for the tests out of the shared level helpers. After the intro
 * bar, a tap on the box zooms the camera in and calls Adding, which slides in the next tool;
 * CompAnim then makes that tool draggable. Dropping the sponge in the bin calls Adding again for
 * the part, and placing the part saves the unlock and zooms out. The zoom's end runs Done, which
 * raises the shared flag that update hands to the finale.
 */
#include "trial_level.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/camera_shot.hpp"
#include "game/levels/common/drag_registration.hpp"
#include "game/levels/common/intro_bar.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/levels/common/open_rect.hpp"
#include "game/levels/common/stage.hpp"
#include "engine/scene/scene_manager.hpp"

namespace trial {

using namespace game;

void register_components() {
    // The static initializer keeps class registration to one run per process, however many tests
    // call this; the table row has its own lookup as guard, so it is not added twice.
    static const bool done = [] {
        register_level_controller<TrialObj>("TrialObj").method("Box_Click", &TrialObj::Box_Click);
        register_level_drag<TrialDrag>("TrialDrag");
        return true;
    }();
    (void)done;
    // Its row of the level table, added as a new level's would be written in levels.json.
    if (!game::level_table().of_controller("TrialObj")) game::level_table().add(level());
}

game::Level level() {
    return {.scene = "TrialLevel", .controller = "TrialObj", .unlocks = 2, .next = {.build_index = 1},
            .home = {.scene = "1Mainmenu"}};
}

void TrialObj::start() {
    level::scene_start(*this, next);
    IntroBar{isOk, Obj, bar, once}.begin();
    level::play_reward_burst();
}

void TrialObj::update() {
    level::every_frame(next, level::kDecorNextButton);
    // The bar object is a temporary built anew each frame, so its progress has to live in these
    // four fields.
    if (isOk) IntroBar{isOk, Obj, bar, once}.step([this] { CallAd(); });
}

void TrialObj::Adding() {
    eng::GameObject* tool = level::adding_steps(Drag, c, level::RewardOrder::whole_first);
    if (tool) level::slide_in(*tool, {.y = 0.0f}, 5, game_object());
}

// Relies on c still being the index the last Adding moved to.
void TrialObj::CompAnim() { level::make_draggable<TrialDrag, selectEffect>(level::task_object(Drag, c)); }

void TrialObj::CallAd() { MobAdsNetwork::instance().ShowInterstitial(); }

void TrialObj::OnNextBtn() { level::go_next(*this); }

void TrialObj::gohome() { level::go_home(*this); }

eng::Routine TrialObj::Box_Click() {
    co_await eng::next_frame();
    // Done before the one-second wait, so another tap during it cannot start a second run and
    // advance c twice.
    level::set_tappable("Box", false);
    level::hide_indicator(0);
    level::zoom_camera(*MyCamera, {.size = level::kZoomInSize, .seconds = 1, .to = {0.5f, 0}, .speed = 2, .delay = 0.1f});
    co_await eng::seconds(1);
    Adding();
}

// Reached from a zoom that outlives the part's drag component.
void TrialObj::Done() { level::finish_level<TrialObj>(); }

std::span<const TrialDrag::Role> TrialDrag::roles() {
    static constexpr Role kRoles[] = {
        {.match = RoleMatch::named("Sponge"), .placed = &TrialDrag::in_bin, .on_placed = &TrialDrag::into_bin},
        {.match = RoleMatch::tag("Slices"),
         .press = &TrialDrag::lift_over_mark,
         .placed = &TrialDrag::on_mark,
         .on_placed = &TrialDrag::onto_mark,
         .release = &TrialDrag::drop_mark},
    };
    return kRoles;
}

bool TrialDrag::in_bin(eng::Vec3) { return OpenRect{2, 3, -1.5f, -0.5f}.contains(transform().position()); }

void TrialDrag::into_bin() {
    OnEnableFalse();
    level::controller<TrialObj>().Adding();
}

void TrialDrag::onto_mark() {
    settle_on_mark();
    level::save_progress<TrialObj>();  // the finale waits for the zoom-out; the unlock does not
    level::zoom_out(eng::EaseType::Spring, &TrialObj::Done);
}

}  // namespace trial
