#include "game/levels/delivery/delivery_truck_obj.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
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

void DeliveryTruckObj::update() { level::every_frame(next); }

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
    eng::tween::stop_all(knife);
    knife.get<eng::Animator>().set_bool(kCutting, true);
    sound::play("CutSound");
    if (cocoNmbr == 1) start_routine(TruckArrive(), "TruckArrive");
    co_await eng::seconds(kCutSeconds);
    cut_pod();
}

void DeliveryTruckObj::cut_pod() {
    eng::GameObject& pod = eng::find(pod_name(cocoNmbr));
    drop_half(pod.child(0), kFirstHalfTurn, kFirstHalfTurnSpeed);
    drop_half(pod.child(1), kSecondHalfTurn, kSecondHalfTurnSpeed);
    Knife->get<eng::Animator>().set_bool(kCutting, false);
    if (cocoNmbr == 2) finish_cutting();
    ++cocoNmbr;
}

void DeliveryTruckObj::finish_cutting() {
    eng::GameObject& basket = eng::find("Basket");
    eng::find("Cocos").set_parent(&basket, true);
    level::play_task_reward();
    Knife->set_active(false);
    basket.add<TruckLoadDrag>();
    basket.add<selectEffect>();
}

void DeliveryTruckObj::OnNextBtn() { level::go_next(*this); }

void DeliveryTruckObj::gohome() { level::go_home(*this); }

void DeliveryTruckObj::Adding() {
    eng::GameObject* task = level::adding_steps(Drag, c, level::RewardOrder::task_sound_after);
    if (task) task->add<ScaleBtnEffect>();
}

}  // namespace game
