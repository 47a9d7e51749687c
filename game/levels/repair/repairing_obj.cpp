/*
 * Keeps the repair level's state and hands out its tools, while the button routines stage the
 * scenes in between. Work spread over frames runs from update: the finale, the intro bar and the
 * tyre's fade, the last two switched by flags. Adding is called both by the routines and by
 * RepairingDrag when something is placed, so the order of Drag decides which tool comes next.
 */
#include "game/levels/repair/repairing_obj.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/intro_bar.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/levels/repair/repairing_drag.hpp"
#include "game/shell/sound.hpp"

namespace game {

namespace {
constexpr float kArrivalSpeed = 5.0f;
constexpr float kFirstToolY = -0.5f;
constexpr eng::Vec2 kToolPlace{-1.57f, -2.12f};  // where tools 1 and 2 arrive
constexpr float kTyreFadePerSecond = 0.32f;
constexpr const char* kRopeTag = "Rope";
}  // namespace

void RepairingObj::reflect_class() {
    register_level_controller<RepairingObj>("RepairingObj")
        .field("Masker", &RepairingObj::Masker)
        .field("ropeFixed", &RepairingObj::ropeFixed)
        .field("AirPump", &RepairingObj::AirPump)
        .static_field("Mask_Count", &RepairingObj::Mask_Count)
        .method("Slide_Click", &RepairingObj::Slide_Click)
        .method("SeeSaw_Click", &RepairingObj::SeeSaw_Click)
        .method("HammerComp", &RepairingObj::HammerComp)
        .method("SandBox_Click", &RepairingObj::SandBox_Click)
        .method("TrollyClick", &RepairingObj::TrollyClick)
        .method("CandyShop_Click", &RepairingObj::CandyShop_Click)
        .method("AirPump_Click", &RepairingObj::AirPump_Click)
        .method("ColorBucket_Click", &RepairingObj::ColorBucket_Click)
        .method("RopeClick", &RepairingObj::RopeClick);
}

void RepairingObj::start() {
    level::scene_start(*this, next);
    once = false;
    IntroBar{isOk, Obj, bar, once}.begin();
    level::play_reward_burst();
    AirPump = false;
    // The count is static and outlives the scene. Left at 33 from an earlier round, the next mask
    // would make it 34, and the brush's test for exactly 33 would never succeed.
    Mask_Count = 0;
}

void RepairingObj::update() {
    level::every_frame(next);
    if (AirPump) inflate_tyre();
    // The IntroBar is built anew on each call, so whatever it must remember between frames has to
    // live in the members passed to it.
    if (isOk) IntroBar{isOk, Obj, bar, once}.step([this] { CallAd(); });
}

void RepairingObj::inflate_tyre() {
    eng::Sprite& tyre = eng::find("Repairedtyre").get<eng::Sprite>();
    // From alpha 0 the fade takes about 3.1 s at 0.32 per second. The last step may pass 1; the
    // frame after it takes the ending below.
    if (tyre.color.a < 1.0f) {
        // Pure white as it fades in, whatever tint the scene gave it.
        tyre.color = {1, 1, 1, tyre.color.a + static_cast<float>(eng::time().delta) * kTyreFadePerSecond};
        return;
    }
    // Cleared so that the ending runs only once. The pump then leaves after 0.2 s and the paint
    // pots follow at 0.4 s.
    AirPump = false;
    sound::stop("AirSound");
    eng::tween::stop_all(eng::find("AirHandle"));
    eng::tween::move_local_to(eng::find("AirPump"), {.to = {.x = 5.91f, .y = -0.34f}, .speed = 3.0f, .delay = 0.2f});
    eng::tween::move_local_to(eng::find("ColorsBucket"), {.to = {.x = 0.0f, .y = -0.07f}, .speed = 3.0f, .delay = 0.4f});
}

void RepairingObj::Adding() {
    eng::GameObject* tool = level::adding_steps(Drag, c, level::RewardOrder::whole_first);
    if (!tool) return;  // no tool after the last one
    // Index 0 slides along y only, and 1 and 2 go to the shared tool place. Later entries are not
    // moved at all.
    if (c == 0)
        level::slide_in(*tool, {.y = kFirstToolY}, kArrivalSpeed, game_object());
    else if (c <= 2)
        level::slide_in(*tool, eng::Axes::xy(kToolPlace), kArrivalSpeed, game_object());
    // A rope piece has no arrival to wait for, so it becomes draggable at once. The test is by
    // tag, so a rope piece must carry "Rope" to be usable.
    if (tool->compare_tag(kRopeTag)) CompAnim();
}

void RepairingObj::CompAnim() { level::make_draggable<RepairingDrag, ScaleBtnEffect>(level::task_object(Drag, c)); }

void RepairingObj::CallAd() { MobAdsNetwork::instance().ShowInterstitial(); }

void RepairingObj::OnNextBtn() { level::go_next(*this); }

void RepairingObj::gohome() { level::go_home(*this); }

}  // namespace game
