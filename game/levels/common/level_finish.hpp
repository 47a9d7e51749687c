#pragma once
#include <optional>
#include <typeinfo>

namespace eng {
class Component;
}

namespace game {
struct Level;
}

// The two ends of a level's finale flag, the class-wide `next` of its controller, and the ways
// out of a level. What a level unlocks and where its buttons go is its row of the level table
// (assets/levels.json, game/shell/level_table.hpp), found by the controller's class.
//
// Setting: the last task calls finish_level<Controller>(), which raises "Lock" (when the level
// unlocks one) and sets `next`; the controller's next every-frame step (level::every_frame) runs the finale.
// A last task whose finish_level comes later (at a zoom's end) saves the unlock at once with
// save_progress: "Lock" is on disk from the child's last touch.
//
// Dropping: `next` may be set late in a frame (by a tween or zoom completion) in which a scene
// load was also asked for; the load comes at the end of that frame, so no every-frame step of
// the level consumes it. Being class-wide, the flag would then still be set on the next visit
// and spring the Next button in at once. So a level drops any flag it finds set when its scene
// starts (level::scene_start): the finale of a level that was left is never shown.
namespace game::level {

// Scene start, before the level's own start steps: the main camera's aspect to 1.5, a finale
// flag left over from an earlier visit dropped, and the back key made the level's Home (the
// controller's `gohome`). Throws when there is no camera.
void scene_start(const eng::Component& controller, bool& next);

// "Lock" raised to `value` when it is below it (the level select opens as far as it says); never
// lowered, so replaying an early level keeps later ones open.
void raise_lock(int value);

// The level's last task is done: "Lock" raised to `unlocks` if the level unlocks one, then `next`.
void finish_level(bool& next, std::optional<int> unlocks);

// The level's work is done but its finish_level waits for something to play out first (a
// zoom-out): the unlock is written now, so a child who goes home, or an app sent away or killed,
// in between keeps the level done. finish_level then raises nothing new.
void save_progress(std::optional<int> unlocks);

// The table's row of the level run by this controller class; none (and one error line) when the
// table has no row for it.
const Level* level_of(const std::type_info& controller);
std::optional<int> unlocks_of(const std::type_info& controller);

// The two above with the unlock the table gives the level of controller T.
template <typename T>
void finish_level() {
    finish_level(T::next, unlocks_of(typeid(T)));
}
template <typename T>
void save_progress() {
    save_progress(unlocks_of(typeid(T)));
}

// The level's ways out, as its row says: Next (the decoration level's Replay), Home in the corner
// (gohome, and the back key), and the Home of an end panel.
void go_next(const eng::Component& controller);
void go_home(const eng::Component& controller);
void go_end_home(const eng::Component& controller);

}  // namespace game::level
