/*
 * Supplies the sticker's own steps to LevelDrag: its mark is the goal, and reaching it plays the
 * reward, shows the mark and counts towards the finale of DecorObj.
 */
#include "game/levels/decoration/decor_drag.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "game/levels/common/drag_registration.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/levels/common/target_mark.hpp"
#include "game/levels/decoration/decor_obj.hpp"

namespace game {

void DecorDrag::reflect_class() { register_level_drag<DecorDrag>("DecorDrag"); }

std::optional<eng::Vec3> DecorDrag::hint_target() const {
    // Uses try_find rather than target_mark, so a sticker without a mark gives no hint target
    // instead of throwing.
    const eng::GameObject* mark = eng::try_find(target_mark_name(game_object()));
    if (!mark) return std::nullopt;
    return mark->transform().position();
}

void DecorDrag::press_steps() { lift_over_mark(); }

bool DecorDrag::placed(eng::Vec3 /*target*/) { return near_mark(kPlaceDistance); }

void DecorDrag::on_placed() {
    level::play_task_reward();
    show_mark_placed(game_object());  // the sticker now shows on its mark
    DecorObj::count_decoration();
    OnEnableFalse();
}

void DecorDrag::release_steps() { drop_mark(); }

}  // namespace game
