/*
 * Passes calls made by name on a scene component to the shared MobAdsNetwork instance and keeps a
 * tally of rewarded-ad outcomes. The registry entries tie the string names to the members, which
 * is how a caller that knows only a name gets here. Banner and interstitial calls go straight
 * through, while a rewarded ad takes two callbacks with it. Whichever callback runs comes back to
 * the panel, raises one counter and writes it to the matching label.
 */
#include "game/test_scenes/ads_calling_script.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/text.hpp"
#include "game/ads/mob_ads_network.hpp"

namespace game {

// Look-ups by name need these strings exactly as spelled, "failCOunt" and "ShowIntersitial"
// included.
void AdsCallingScript::reflect_class() {
    eng::registry()
        .add<AdsCallingScript>("AdsCallingScript")
        .field("success", &AdsCallingScript::success)
        .field("fails", &AdsCallingScript::fails)
        .field("successCount", &AdsCallingScript::successCount)
        .field("failCOunt", &AdsCallingScript::failCOunt)
        .method("InitializeAds", &AdsCallingScript::InitializeAds)
        .method("ShowIntersitial", &AdsCallingScript::ShowIntersitial)
        .method("ShowBanner", &AdsCallingScript::ShowBanner)
        .method("HideBanner", &AdsCallingScript::HideBanner)
        .method("ShowRewardedAd", &AdsCallingScript::ShowRewardedAd)
        .method("RewardSuccessfull", &AdsCallingScript::RewardSuccessfull)
        .method("RewardFailed", &AdsCallingScript::RewardFailed);
}

void AdsCallingScript::set_label(const eng::ObjectRef& label, const std::string& text) {
    // `->` throws on an empty reference: the label is scene data the panel needs.
    label->get<eng::Text>().text = text;
}

void AdsCallingScript::InitializeAds() {
    MobAdsNetwork::instance().InitializeAds();
    set_label(successCount, "0");
    set_label(failCOunt, "0");
}

void AdsCallingScript::ShowIntersitial() { MobAdsNetwork::instance().ShowInterstitial(); }
void AdsCallingScript::ShowBanner() { MobAdsNetwork::instance().showBanner(); }
void AdsCallingScript::HideBanner() { MobAdsNetwork::instance().HideBanner(); }

void AdsCallingScript::ShowRewardedAd() {
    // The outcome may come after this panel is gone: find it again by id then.
    auto on = [id = id()](void (AdsCallingScript::*what)()) {
        // Holds the id and the method pointer by value, never `this`. When the look-up gives null
        // the outcome is dropped and no counter moves.
        return [id, what] {
            if (auto* self = eng::world().get_as<AdsCallingScript>(id)) (self->*what)();
        };
    };
    MobAdsNetwork::instance().ShowRewardedAd(on(&AdsCallingScript::RewardSuccessfull),
                                             on(&AdsCallingScript::RewardFailed));
}

void AdsCallingScript::RewardSuccessfull() {
    // Counted before the label is touched, so the count stands even if set_label throws.
    ++success;
    set_label(successCount, std::to_string(success));
}

void AdsCallingScript::RewardFailed() {
    ++fails;
    set_label(failCOunt, std::to_string(fails));
}

}  // namespace game
