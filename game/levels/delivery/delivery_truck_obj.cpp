/*
 * Plays the delivery scene as a chain of timed routines: pod in, knife on, tap, cut, and the same
 * again for the second pod. They are linked by cocoNmbr, from which the pod's name is built at the
 * moment it is needed and which cut_pod raises. After the second cut the basket gets its drag, and
 * the controller waits until next is set; update then starts the drive-off. The routines overlap,
 * so changing one duration means checking the others.
 */
#include "game/levels/delivery/delivery_truck_obj.hpp"

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/animator.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/levels/common/stage.hpp"
#include "game/levels/delivery/truck_load_drag.hpp"
#include "game/shell/sound.hpp"

namespace game {

namespace {

constexpr const char* kCutting = "Cutting";
constexpr float kBasketX = -2.12f, kBasketSpeed = 5.0f;
constexpr float kPodX = -0.25f, kPodSpeed = 4.0f;
constexpr float kHalfDropY = -2.19f, kHalfDropSpeed = 4.0f;
constexpr float kFirstHalfTurn = 160.0f, kFirstHalfTurnSpeed = 170.0f;
constexpr float kSecondHalfTurn = -180.0f, kSecondHalfTurnSpeed = 180.0f;
constexpr double kCutSeconds = 4.0;
constexpr float kKnifeTurn = 90.0f;        // point down, its blade over the pod's seam
constexpr float kKnifeRaise = 0.55f;       // its centre above the pod's, so the saw runs through it
constexpr double kKnifeMoveSeconds = 0.15;
constexpr float kShakeDegrees = 4.0f;
constexpr double kShakePeriod = 0.14;
constexpr double kDriveOffAfter = 0.8;     // the basket has settled in the bed
constexpr float kDriveOffX = 13.0f, kDriveOffSpeed = 6.0f;

std::string pod_name(int number) { return "Cocoa" + std::to_string(number); }

void drop_half(eng::GameObject& half, float turn, float turn_speed) {
    eng::tween::move_local_to(half, {.to = {.y = kHalfDropY}, .speed = kHalfDropSpeed});
    eng::tween::rotate_to(half, {.to = {.z = turn}, .speed = turn_speed});
}

}  // namespace

void DeliveryTruckObj::reflect_class() {
    register_level_controller<DeliveryTruckObj>("DeliveryTruckObj")
        .field("Knife", &DeliveryTruckObj::Knife)
        .field("Count", &DeliveryTruckObj::Count)
        .field("cocoNmbr", &DeliveryTruckObj::cocoNmbr)
        .method("TruckArrive", &DeliveryTruckObj::TruckArrive)
        .method("KnifeClick", &DeliveryTruckObj::KnifeClick);
}

void DeliveryTruckObj::start() {
    level::scene_start(*this, next);
    Count = 0;
    cocoNmbr = 1;
    level::play_reward_burst();
    start_routine(TruckArrive(), "TruckArrive");
}

void DeliveryTruckObj::update() {
    // Has to come before every_frame, which clears next: the flag is seen here in one frame only,
    // so each finale starts one drive-off.
    if (next) start_routine(drive_off(), "DeliveryTruckObj.drive_off");
    level::every_frame(next);
}

// Runs at the start and again from the first cut, when the basket is merely sent to the same x
// once more. The knife's button comes on 4.0 + 1.0 + 0.7 + 0.2 + 0.3 = 6.2 seconds in, so that a
// tap finds the pod in place.
eng::Routine DeliveryTruckObj::TruckArrive() {
    co_await eng::seconds(4.0);  // the truck pulls up; nothing moves it
    sound::stop("TruckSound");
    eng::tween::move_local_to(eng::find("Basket"), {.to = {.x = kBasketX}, .speed = kBasketSpeed, .ease = "spring"});
    co_await eng::seconds(1.0);
    eng::tween::move_local_to(eng::find(pod_name(cocoNmbr)), {.to = {.x = kPodX}, .speed = kPodSpeed, .ease = "spring"});
    co_await eng::seconds(0.7);
    level::play_task_reward();
    co_await eng::seconds(0.2);
    Knife->set_active(true);
    co_await eng::seconds(0.3);
    level::set_button_enabled(*Knife, true);
    Knife->add<selectEffect>();
}

eng::Routine DeliveryTruckObj::KnifeClick() {
    co_await eng::next_frame();
    eng::GameObject& knife = *Knife;
    // Off at once, so a second tap cannot start a second cut; only the next arrival turns it back on.
    level::set_button_enabled(knife, false);
    if (auto* pulse = knife.try_get<selectEffect>()) {
        pulse->set_enabled(false);
        eng::destroy(*pulse);
    }
    // Tweens still running on the knife are stopped before its rest position is read, or they
    // would go on pulling at it; cut_pod sends the knife back to that position.
    eng::tween::stop_all(knife);
    knife_rest_ = knife.transform().local_position();
    eng::GameObject& pod = eng::find(pod_name(cocoNmbr));
    const eng::Vec3 seam = pod.transform().position();
    eng::tween::move_to(knife, {.to = {.x = seam.x, .y = seam.y + kKnifeRaise}, .time = static_cast<float>(kKnifeMoveSeconds)});
    eng::tween::rotate_to(knife, {.to = {.z = kKnifeTurn}, .time = static_cast<float>(kKnifeMoveSeconds)});
    start_routine(show_cutting(pod.id()), "DeliveryTruckObj.show_cutting");
    sound::play("CutSound");
    // The number is still 1 here, but this arrival looks up its pod 5 seconds on, after cut_pod
    // has raised it to 2 at about 4 seconds, so Cocoa2 comes in. The cutting must stay shorter
    // than those 5 seconds.
    if (cocoNmbr == 1) start_routine(TruckArrive(), "TruckArrive");
    co_await eng::seconds(kCutSeconds);
    cut_pod();
}

eng::Routine DeliveryTruckObj::show_cutting(eng::ObjectId pod_id) {
    // The saw (the knife's "Cutting" motion) starts once the knife is over the pod, so it runs
    // about where the knife has come to.
    co_await eng::seconds(kKnifeMoveSeconds);
    Knife->get<eng::Animator>().set_bool(kCutting, true);
    // Counted from the tap rather than from here: with 0.15 seconds already spent, the shaking
    // lasts about 3.85 and ends together with KnifeClick's 4 second wait.
    const double began = eng::time().time - kKnifeMoveSeconds;
    while (eng::time().time - began < kCutSeconds) {
        // Looked up by id after each wait, because a reference kept across frames would dangle if
        // the pod were destroyed meanwhile.
        eng::GameObject* pod = eng::world().get(pod_id);
        if (!pod) co_return;
        const double t = eng::time().time - began;
        pod->transform().set_local_euler({0, 0, kShakeDegrees * static_cast<float>(std::sin(6.283185307 * t / kShakePeriod))});
        co_await eng::next_frame();
    }
    if (eng::GameObject* pod = eng::world().get(pod_id)) pod->transform().set_local_euler({0, 0, 0});
}

void DeliveryTruckObj::cut_pod() {
    eng::GameObject& pod = eng::find(pod_name(cocoNmbr));
    drop_half(pod.child(0), kFirstHalfTurn, kFirstHalfTurnSpeed);
    drop_half(pod.child(1), kSecondHalfTurn, kSecondHalfTurnSpeed);
    pod.transform().set_local_euler({0, 0, 0});
    Knife->get<eng::Animator>().set_bool(kCutting, false);
    eng::tween::move_local_to(*Knife, {.to = {.x = knife_rest_.x, .y = knife_rest_.y}, .time = 0.25f});
    eng::tween::rotate_to(*Knife, {.to = {.z = 0.0f}, .time = 0.25f});
    // Tested before the raise: the first cut takes the number from 1 to 2, the second finishes the
    // cutting and leaves 3.
    if (cocoNmbr == 2) finish_cutting();
    ++cocoNmbr;
}

void DeliveryTruckObj::finish_cutting() {
    eng::GameObject& basket = eng::find("Basket");
    // Joined to the basket before the drag is added, so the pods move with it from the first
    // touch.
    eng::find("Cocos").set_parent(&basket, true);
    level::play_task_reward();
    Knife->set_active(false);
    basket.add<TruckLoadDrag>();
    basket.add<selectEffect>();
}

eng::Routine DeliveryTruckObj::drive_off() {
    // The basket is still moving in local coordinates when next is set, so it should arrive before
    // its parent changes. At its speed of 4, 0.8 seconds covers 3.2 units.
    co_await eng::seconds(kDriveOffAfter);
    eng::GameObject& truck = eng::find("Truck");
    eng::find("Basket").set_parent(&truck, true);  // the load goes with it
    sound::play("TruckSound");
    eng::tween::move_local_to(truck, {.to = {.x = kDriveOffX}, .speed = kDriveOffSpeed, .ease = "easeInQuad"});
    // Distance over speed gives the length of the drive, so the sound stops as it ends: from x 1
    // it would be (13 - 1) / 6 = 2 seconds.
    co_await eng::seconds((kDriveOffX - truck.transform().local_position().x) / kDriveOffSpeed);
    sound::stop("TruckSound");  // gone down the road
}

void DeliveryTruckObj::OnNextBtn() { level::go_next(*this); }

void DeliveryTruckObj::gohome() { level::go_home(*this); }

void DeliveryTruckObj::Adding() {
    eng::GameObject* task = level::adding_steps(Drag, c, level::RewardOrder::task_sound_after);
    if (task) task->add<ScaleBtnEffect>();
}

}  // namespace game
