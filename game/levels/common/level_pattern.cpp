/*
 * Holds the frame and reward steps that level controllers share, working on state the controller
 * owns and passes in: its finale flag, its Drag list and its index c. In every_frame the screen
 * and camera are set before the flag is consumed. Scene objects are looked up by name when used,
 * so a missing one ends a step partway, after its earlier effects.
 */
#include "game/levels/common/level_pattern.hpp"

#include <string>

#include "engine/base/errors.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/particles.hpp"
#include "engine/tween/tween.hpp"
#include "game/shell/sound.hpp"

namespace game::level {
namespace {

constexpr float kAspect = 1.5f;
constexpr int kBursts = 3;       // children 0..2 of "FinalParticles"
constexpr int kTaskSounds = 4;   // children 0..3 of "TaskSounds"

eng::Camera& main_camera() {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) throw eng::MissingError("no main camera is shown");
    return *camera;
}

}  // namespace

void set_camera_aspect() { main_camera().aspect = kAspect; }

void hold_landscape() {
    eng::screen().orientation = eng::Orientation::LandscapeLeft;
    set_camera_aspect();
}

void play_reward_burst() {
    eng::GameObject& bursts = eng::find("FinalParticles");
    const int r = eng::random().range(0, kBursts);
    bursts.child(static_cast<std::size_t>(r)).get<eng::ParticleSystem>().play();
    sound::play("ParSound");
}

void play_task_sound() { sound::play_random_child("TaskSounds", kTaskSounds); }

void play_task_reward() {
    play_reward_burst();
    play_task_sound();
}

bool run_finale(bool& next, const NextButton& button) {
    if (!next) return false;
    // Cleared before anything that can throw, so a missing button ends one step instead of failing
    // again on every frame.
    next = false;
    play_task_sound();
    eng::tween::move_local_to(eng::find(button.object), {.to = {.x = button.point.x, .y = button.point.y},
                                                         .speed = button.speed,
                                                         .delay = button.delay,
                                                         .ease = eng::EaseType::Spring});
    play_reward_burst();
    return true;
}

bool every_frame(bool& next, const NextButton& button) {
    hold_landscape();
    return run_finale(next, button);
}

eng::GameObject* adding_steps(const std::vector<eng::ObjectRef>& Drag, int& c, RewardOrder order) {
    if (order == RewardOrder::whole_first)
        play_task_reward();
    else
        play_reward_burst();
    // Raised before the range check, so c moves on even when nothing is left: with two entries and
    // c at 1, it becomes 2 and nullptr is returned.
    ++c;
    if (c < 0 || c >= static_cast<int>(Drag.size())) return nullptr;
    eng::GameObject& obj = *Drag[static_cast<std::size_t>(c)];
    obj.set_active(true);
    // The first object, where c goes from -1 to 0, comes in without this sound.
    if (order == RewardOrder::task_sound_after && c != 0) play_task_sound();
    return &obj;
}

eng::GameObject& task_object(const std::vector<eng::ObjectRef>& Drag, int c) {
    // Tested before the cast, since a c of -1 would turn into a huge index.
    if (c < 0 || c >= static_cast<int>(Drag.size()))
        throw eng::MissingError("Drag has no entry " + std::to_string(c));
    return *Drag[static_cast<std::size_t>(c)];
}

void slide_in(eng::GameObject& obj, const eng::Axes& to, float speed, const eng::GameObject& controller) {
    // The handler is given by name, so renaming a controller's CompAnim needs the same change
    // here.
    eng::tween::move_local_to(obj, {.to = to, .speed = speed, .on_complete = "CompAnim",
                                    .on_complete_target = eng::ObjectRef(controller)});
}

}  // namespace game::level
