#include "game/levels/repair/brush_trig.hpp"

#include <cstddef>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "game/levels/common/camera_shot.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/levels/common/stage.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "game/shell/touch_button.hpp"

namespace game {

namespace {
constexpr const char* kMaskTag = "mask";

// The paint pots stay in the corner once the brush is put away; a tap on one has nothing left
// to paint, so they take none (and no press look or sound either).
void put_pots_away() {
    if (eng::GameObject* pots = eng::try_find("ColorsBucket"))
        for (std::size_t k = 0; k < pots->child_count(); ++k)
            if (pots->child(k).try_get<TouchButton>()) level::set_tappable(pots->child(k), false);
}

eng::Routine finish_painting() {
    level::play_task_reward();
    co_await eng::seconds(1.0);
    eng::find("Brush").set_active(false);
    put_pots_away();
    level::zoom_out(eng::EaseType::Spring);
    level::set_button_enabled("Rope", true);
    level::show_indicator(5);
}
}  // namespace

void brushTrig::reflect_class() { eng::registry().add<brushTrig>("brushTrig"); }

void brushTrig::on_trigger_enter(eng::Collider& other) {
    eng::GameObject& mask = other.game_object();
    if (!mask.compare_tag(kMaskTag)) return;
    eng::destroy(mask);
    // Compared for equality after counting, so the ending starts once: 32 returns, 33 goes on, and
    // 34 would return again.
    if (++RepairingObj::Mask_Count != kMasks) return;
    // The ending hides the brush, which would end a routine of the brush's own; the controller
    // carries it instead.
    level::controller<RepairingObj>().start_routine(finish_painting(), "brushTrig.finish_painting");
}

}  // namespace game
