#include "game/levels/repair/repairing_obj.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/intro_bar.hpp"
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
    eng::registry()
        .add<RepairingObj>("RepairingObj")
        .field("Drag", &RepairingObj::Drag)
        .field("c", &RepairingObj::c)
        .field("obj1", &RepairingObj::obj1)
        .field("Masker", &RepairingObj::Masker)
        .field("ropeFixed", &RepairingObj::ropeFixed)
        .field("MyCamera", &RepairingObj::MyCamera)
        .field("isOk", &RepairingObj::isOk)
        .field("Obj", &RepairingObj::Obj)
        .field("bar", &RepairingObj::bar)
        .field("once", &RepairingObj::once)
        .field("AirPump", &RepairingObj::AirPump)
        .static_field("next", &RepairingObj::next)
        .static_field("Mask_Count", &RepairingObj::Mask_Count)
        .method("Adding", &RepairingObj::Adding)
        .method("CompAnim", &RepairingObj::CompAnim)
        .method("CallAd", &RepairingObj::CallAd)
        .method("OnNextBtn", &RepairingObj::OnNextBtn)
        .method("gohome", &RepairingObj::gohome)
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
    once = false;
    level::set_camera_aspect();
    IntroBar{isOk, Obj, bar, once}.begin();
    level::play_reward_burst();
    AirPump = false;
    Mask_Count = 0;
}

void RepairingObj::update() {
    level::every_frame(next);
    if (AirPump) inflate_tyre();
    if (isOk) IntroBar{isOk, Obj, bar, once}.step([this] { CallAd(); });
}

void RepairingObj::inflate_tyre() {
    eng::Sprite& tyre = eng::find("Repairedtyre").get<eng::Sprite>();
    if (tyre.color.a < 1.0f) {
        // Pure white as it fades in, whatever tint the scene gave it.
        tyre.color = {1, 1, 1, tyre.color.a + static_cast<float>(eng::time().delta) * kTyreFadePerSecond};
        return;
    }
    AirPump = false;
    sound::stop("AirSound");
    eng::tween::stop_all(eng::find("AirHandle"));
    eng::tween::move_local_to(eng::find("AirPump"), {.to = {.x = 5.91f, .y = -0.34f}, .speed = 3.0f, .delay = 0.2f});
    eng::tween::move_local_to(eng::find("ColorsBucket"), {.to = {.x = 0.0f, .y = -0.07f}, .speed = 3.0f, .delay = 0.4f});
}

void RepairingObj::Adding() {
    eng::GameObject* tool = level::adding_steps(Drag, c, level::RewardOrder::whole_first);
    if (!tool) return;  // no tool after the last one
    if (c == 0)
        level::slide_in(*tool, {.y = kFirstToolY}, kArrivalSpeed, game_object());
    else if (c <= 2)
        level::slide_in(*tool, eng::Axes::xy(kToolPlace), kArrivalSpeed, game_object());
    if (tool->compare_tag(kRopeTag)) CompAnim();
}

void RepairingObj::CompAnim() {
    if (c < 0 || c >= static_cast<int>(Drag.size()))
        throw eng::MissingError("RepairingObj.CompAnim: no tool at Drag[" + std::to_string(c) + "]");
    level::make_draggable<RepairingDrag, ScaleBtnEffect>(*Drag[static_cast<std::size_t>(c)]);
}

void RepairingObj::CallAd() { MobAdsNetwork::instance().ShowInterstitial(); }

void RepairingObj::OnNextBtn() { eng::scenes().load("Decoration"); }

void RepairingObj::gohome() { eng::scenes().load("1Mainmenu"); }

}  // namespace game
