#include "game/frontend/game_select.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/errors.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/frontend/skin_tint.hpp"
#include "game/levels/common/intro_bar.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/shell/back_key.hpp"
#include "game/effects/tap_answers.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/level_table.hpp"
#include "game/shell/touch_button.hpp"

namespace game {
namespace {

constexpr float kCardSpacing = 4.4f;  // between card centres, at most
constexpr float kRowWidth = 14.0f;    // what the cards' centres may spread over, edge cards' halves aside
constexpr float kCardRoom = 3.9f;     // a card's width and its gap: closer than this, they shrink

// A card for a level the scene has none for: a copy of one of its locked cards as the scene file
// has it, with the level's number on its button and badge and its picture.
eng::GameObject& make_card(const eng::GameObject& model, const Level& level) {
    const auto slash = level.card.rfind('/');
    eng::GameObject& card =
        eng::scenes().copy_object(model.path(), slash == std::string::npos ? level.card : level.card.substr(slash + 1));
    card.get<TouchButton>().ObjectNumber = level.number;
    for (std::size_t i = 0; i < card.child_count(); ++i) {
        eng::GameObject& part = card.child(i);
        if (part.name() == "Picture" && !level.picture.empty()) part.get<eng::Sprite>().set_sprite(level.picture);
        if (part.name() == "Badge" && part.child_count() > 0)
            if (auto* number = part.child(0).try_get<eng::Text>()) number->text = std::to_string(level.number);
    }
    return card;
}

}  // namespace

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
    lay_out_cards();
    for (const Level& level : level_table().levels()) {
        if (level.card.empty() || lock < level.opens_at) continue;
        eng::GameObject* card = eng::world().find_path(level.card);
        if (card && card->try_get<LockedCard>()) unlock(*card);  // the others are open in the scene
    }
    back_key_goes_home(*this);  // the main menu, as its Home
}

float GameSelect::card_x(int place, int count) {
    const float spacing = std::min(kCardSpacing, kRowWidth / static_cast<float>(count));
    return (static_cast<float>(place) - static_cast<float>(count - 1) / 2.0f) * spacing;
}

float GameSelect::card_scale(int count) {
    return std::min(1.0f, std::min(kCardSpacing, kRowWidth / static_cast<float>(count)) / kCardRoom);
}

void GameSelect::lay_out_cards() {
    std::vector<const Level*> numbered;
    for (const Level& level : level_table().levels())
        if (level.number != 0) numbered.push_back(&level);
    // Not std::ranges::sort: the browser build's C++ library has no ranges algorithms.
    std::sort(numbered.begin(), numbered.end(), [](const Level* a, const Level* b) { return a->number < b->number; });
    const eng::GameObject* model = nullptr;  // a locked card of the scene's own, for the ones it lacks
    for (const Level* level : numbered)
        if (const eng::GameObject* card = eng::world().find_path(level->card); card && card->try_get<LockedCard>()) model = card;
    const int count = static_cast<int>(numbered.size());
    for (int place = 0; place < count; ++place) {
        const Level& level = *numbered[static_cast<std::size_t>(place)];
        eng::GameObject* card = eng::world().find_path(level.card);
        if (!card) {
            if (!model) throw eng::MissingError("no locked card in the level select to make " + level.card + " like");
            card = &make_card(*model, level);
        }
        const eng::Vec3 at = card->transform().local_position();
        card->transform().set_local_position({card_x(place, count), at.y, at.z});
        const float scale = card_scale(count);
        card->transform().set_local_scale({scale, scale, 1});
    }
}

void GameSelect::update() {
    if (!isOk) return;
    IntroBar{isOk, Obj, bar, once}.step([this] { CallAd(); }, [this] { hm->set_active(true); });
}

// The button needs an Animator, a TouchButton, a Collider and at least two children, the second
// being the tinted one. Turning the TouchButton on also makes a LockedCard on the same object stop
// answering taps.
void GameSelect::unlock(eng::GameObject& button) {
    button.get<eng::Animator>().set_enabled(true);
    button.get<TouchButton>().set_enabled(true);
    button.get<eng::Collider>().set_enabled(true);
    set_skin_tint(button.child(1), eng::Color{1, 1, 1, 1});
}

void GameSelect::CallAd() { MobAdsNetwork::instance().ShowInterstitial(); }

void GameSelect::NextScene(int i) {
    MobAdsNetwork::instance().HideBanner();
    // No such level: the child stays here, the banner stays hidden.
    if (const Level* level = level_table().numbered(i)) eng::scenes().load(level->scene);
}

void GameSelect::OnBonusBtn() {
    MobAdsNetwork::instance().HideBanner();  // as for every other level
    if (const Level* level = level_table().bonus()) eng::scenes().load(level->scene);
}

void GameSelect::gohome() { eng::scenes().load("1Mainmenu"); }

}  // namespace game
