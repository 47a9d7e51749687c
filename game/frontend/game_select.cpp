#include "game/frontend/game_select.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/animator.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/frontend/skin_tint.hpp"
#include "game/levels/common/intro_bar.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/shell/back_key.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/touch_button.hpp"

namespace game {

void GameSelect::reflect_class() {
    eng::registry()
        .add<GameSelect>("GameSelect")
        .field("isOk", &GameSelect::isOk)
        .field("Obj", &GameSelect::Obj)
        .field("bar", &GameSelect::bar)
        .field("hm", &GameSelect::hm)
        .field("once", &GameSelect::once)
        .method("CallAd", &GameSelect::CallAd)
        .method("NextScene", &GameSelect::NextScene)
        .method("OnBonusBtn", &GameSelect::OnBonusBtn)
        .method("gohome", &GameSelect::gohome);
}

void GameSelect::start() {
    once = false;
    MobAdsNetwork::instance().showBanner();
    hm->set_active(false);
    level::set_camera_aspect();
    IntroBar{isOk, Obj, bar, once}.begin();
    eng::Settings& settings = eng::settings();
    // Written back so that the key exists from the first visit on.
    if (settings.get(prefs::kLock) == 0) settings.set(prefs::kLock, 0);
    const int lock = settings.get(prefs::kLock);
    if (lock >= 1) unlock(eng::find("CleaningBtn"));
    if (lock >= 2) unlock(eng::find("RepairingBtn"));
    back_key_goes_home(*this);  // the main menu, as its Home
}

void GameSelect::update() {
    if (!isOk) return;
    IntroBar{isOk, Obj, bar, once}.step([this] { CallAd(); }, [this] { hm->set_active(true); });
}

void GameSelect::unlock(eng::GameObject& button) {
    button.get<eng::Animator>().set_enabled(true);
    button.get<TouchButton>().set_enabled(true);
    button.get<eng::Collider>().set_enabled(true);
    set_skin_tint(button.child(1), eng::Color{1, 1, 1, 1});
}

void GameSelect::CallAd() { MobAdsNetwork::instance().ShowInterstitial(); }

void GameSelect::NextScene(int i) {
    MobAdsNetwork::instance().HideBanner();
    switch (i) {
        case 1: eng::scenes().load("Ground"); break;
        case 2: eng::scenes().load("Cleaning"); break;
        case 3: eng::scenes().load("Repairing"); break;
        default: break;  // no such level: the child stays here, the banner stays hidden
    }
}

void GameSelect::OnBonusBtn() {
    MobAdsNetwork::instance().HideBanner();  // as for every other level
    eng::scenes().load("Delivery");
}

void GameSelect::gohome() { eng::scenes().load("1Mainmenu"); }

}  // namespace game
