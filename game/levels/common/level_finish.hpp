#pragma once
#include <optional>

namespace eng {
class Component;
}

// The two ends of a level's finale flag, the class-wide `next` of its controller.
//
// Setting: the last task calls finish_level, which raises "Lock" (when the level unlocks one)
// and sets `next`; the controller's next every-frame step (level::every_frame) runs the finale.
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
void finish_level(bool& next, std::optional<int> unlocks = std::nullopt);

// The level's work is done but its finish_level waits for something to play out first (a
// zoom-out): the unlock is written now, so a child who goes home, or an app sent away or killed,
// in between keeps the level done. finish_level then raises nothing new.
void save_progress(std::optional<int> unlocks);

}  // namespace game::level
