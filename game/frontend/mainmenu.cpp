#include "game/frontend/mainmenu.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/shell/back_key.hpp"
#include "game/shell/exit_dialog.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/sound.hpp"
#include "game/shell/touch_button.hpp"

namespace game {
namespace {

void set_menu_buttons(bool enabled) {
    eng::find("privacybtn").get<TouchButton>().set_enabled(enabled);
    eng::find("Play").get<TouchButton>().set_enabled(enabled);
}

}  // namespace

void mainmenu::reflect_class() {
    eng::registry()
        .add<mainmenu>("mainmenu")
        .field("privacyBtnCheck", &mainmenu::privacyBtnCheck)
        .method("StartMenuObjects", &mainmenu::StartMenuObjects)
        .method("okBtn", &mainmenu::okBtn)
        .method("privacyBtn", &mainmenu::privacyBtn)
        .method("OnPlay", &mainmenu::OnPlay)
        .method("OnRateUs", &mainmenu::OnRateUs);
}

void mainmenu::start() {
    eng::settings().set(prefs::kConsentSet, 0);
    MobAdsNetwork::instance().InitializeAds();  // only the first call of a run does anything
    eng::screen().orientation = eng::Orientation::LandscapeLeft;
    level::set_camera_aspect();
    sound::play_unless_playing("BgSound");  // the kept music goes on when the child comes home
    eng::screen().multi_touch = false;      // for the rest of the run: buttons see one pointer
    eng::screen().fullscreen = false;
    StartMenuObjects();
    on_back_key(*this, BackLayer::privacy_panel, [this] {
        const eng::GameObject* panel = privacyBtnCheck.get();
        if (!panel || !panel->active_self()) return false;
        okBtn();  // as its OK button does
        return true;
    });
}

void mainmenu::update() { eng::screen().orientation = eng::Orientation::LandscapeLeft; }

void mainmenu::StartMenuObjects() {
    eng::GameObject& logo = eng::find("Logo");
    // A rock or pulse started again from mid-swing would swing from there on: 1 to 3 degrees, or
    // 1.05 to 1.05. The ones already running keep going instead.
    if (!eng::tween::is_running(rock_))
        rock_ = eng::tween::rotate_to(logo, {.to = {.z = 3.0f}, .speed = 10.0f, .ease = "linear", .loop = eng::Loop::PingPong});
    eng::tween::move_local_to(logo, {.to = {.x = -2.48f, .y = 1.04f}, .time = 2.0f, .delay = 1.0f, .ease = "spring"});
    eng::GameObject& play = eng::find("Play");
    eng::tween::move_local_to(play, {.to = {.x = -0.4f, .y = -1.58f}, .speed = 2.5f, .delay = 2.2f, .ease = "spring"});
    if (!eng::tween::is_running(pulse_))
        pulse_ = eng::tween::scale_to(play, {.to = {.x = 1.05f, .y = 1.05f}, .time = 0.5f, .ease = "easeOutElastic",
                                             .loop = eng::Loop::PingPong});
    sound::play("FSound");
}

void mainmenu::privacyBtn() {
    privacyBtnCheck->set_active(true);
    set_menu_buttons(false);
    ExitDialog::exitcheck = false;  // the back key waits until the panel is closed
}

void mainmenu::okBtn() {
    privacyBtnCheck->set_active(false);
    set_menu_buttons(true);
    ExitDialog::exitcheck = true;
}

void mainmenu::OnPlay() { eng::scenes().load(kLevelSelect); }

}  // namespace game
