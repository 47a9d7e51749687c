#pragma once
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/tween/tween_params.hpp"

// The pattern every level controller (GroundObj, CleaningObj, RepairingObj, DecorObj,
// DeliveryTruckObj) follows, written once. Each controller stays its own class with its own
// fields (`Drag`, `c`, the class-wide `next`, ...), registers them with
// register_level_controller (level_controller.hpp) and calls these:
//
//   void start() override {
//       level::scene_start(*this, next);                // aspect 1.5, a stale flag dropped, back = Home
//       ... the level's own start steps ...
//   }
//   void update() override {
//       level::every_frame(next);                      // landscape, aspect, finale
//       ... the level's own every-frame steps ...
//       if (isOk) IntroBar{isOk, Obj, bar, once}.step([this] { CallAd(); });  // intro_bar.hpp
//   }
//   void Adding() {
//       eng::GameObject* o = level::adding_steps(Drag, c, level::RewardOrder::whole_first);
//       if (!o) return;                                 // past the end of Drag
//       level::slide_in(*o, {.y = 0.0f}, 5.0f, game_object());   // CompAnim on arrival
//   }
//   void CompAnim() { level::make_draggable<CleaningDrag, selectEffect>(level::task_object(Drag, c)); }
//
// The last task ends the level with level::finish_level(next, unlocks) (level_finish.hpp).
// The decoration level passes level::kDecorNextButton to every_frame; the others the default.
// Every named object that is missing throws eng::MissingError and ends the step, as the
// controllers' step lists expect.
namespace game::level {

// Where "NextBtn" slides to when the finale runs (local position, speed 6, easing spring).
struct NextButton {
    eng::Vec2 point{3.44f, -2.23f};
    float delay = 2.0f;  // seconds after the frame that consumes `next`
    const char* object = "NextBtn";
    float speed = 6.0f;
};
inline constexpr NextButton kNextButton{};
inline constexpr NextButton kDecorNextButton{{4.24f, -0.29f}, 0.8f};

// Scene start: the main camera's aspect to 1.5. Throws when there is no camera.
void set_camera_aspect();
// Every frame, step 1: the screen to landscape-left and the main camera's aspect to 1.5.
void hold_landscape();

// The task reward, and its parts for the steps that play only some of it.
void play_reward_burst();  // particles of child 0..2 of "FinalParticles", then "ParSound"
void play_task_sound();    // child 0..3 of "TaskSounds"
void play_task_reward();   // burst, "ParSound", then a "TaskSounds" child

// Every frame, step 2: if `next` is set, clear it, play a "TaskSounds" child, slide the Next
// button in and play the burst and "ParSound". Returns whether it ran (once per setting).
bool run_finale(bool& next, const NextButton& button = kNextButton);

// Steps 1 and 2 together, as every controller's update begins; true when the finale ran.
bool every_frame(bool& next, const NextButton& button = kNextButton);

// How a level's Adding plays its reward around the activation.
enum class RewardOrder {
    whole_first,       // cleaning, repair, decoration: all three parts, then c + 1
    task_sound_after,  // lawn, delivery: burst and "ParSound", c + 1, "TaskSounds" unless c is 0
};

// Adding's common steps 1 and 2: the reward, c + 1 and Drag[c] shown. Returns Drag[c], or
// nullptr when c is now past the end of Drag (then nothing is shown and no "TaskSounds" plays
// after the raise). An empty entry throws, ending the step.
eng::GameObject* adding_steps(const std::vector<eng::ObjectRef>& Drag, int& c, RewardOrder order);

// Drag[c]; throws eng::MissingError when c is outside Drag or the entry is empty.
eng::GameObject& task_object(const std::vector<eng::ObjectRef>& Drag, int c);

// Adding's step 3 for a level that slides its task object in: move the local position to `to`
// at `speed`, linear, no delay, with CompAnim called on `controller` on arrival.
void slide_in(eng::GameObject& obj, const eng::Axes& to, float speed, const eng::GameObject& controller);

// CompAnim: the level's drag component and highlight effect on the object.
template <typename DragT, typename EffectT>
void make_draggable(eng::GameObject& obj) {
    obj.add<DragT>();
    obj.add<EffectT>();
}

}  // namespace game::level
