/*
 * Draws the simulated ads over the game and catches the presses on them. Both update() and draw()
 * take a fresh view of the simulated SDK, which is found through the ServiceHost, so the overlay
 * keeps no ad state of its own. update() lays tap targets where draw() paints, and a press on a
 * close target goes back to the SDK, whose next view tells whether the ad is still showing.
 */
#include "engine/services/ads/ads_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/services/ads/simulated_ads_sdk.hpp"
#include "engine/services/service_host.hpp"

namespace eng::ads {
namespace {

constexpr Color kInk{0.13f, 0.13f, 0.18f, 1.0f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBannerFill{1.0f, 0.84f, 0.3f, 1.0f};
constexpr Color kShade{0.05f, 0.05f, 0.1f, 0.88f};
constexpr Color kPanel{0.97f, 0.96f, 0.92f, 1.0f};
constexpr Color kCloseFill{0.9f, 0.25f, 0.25f, 1.0f};
constexpr Color kRewardFill{0.35f, 0.75f, 0.4f, 1.0f};

SimulatedAdsSdk* sim_of(const Component& c) {
    auto* host = c.try_get<ServiceHost>();
    return host ? host->simulated_ads() : nullptr;
}

}  // namespace

void AdsOverlay::reflect_class() { registry().add<AdsOverlay>("AdsOverlay").inherits<Renderable>(); }

// The targets are made once, on the first update, and placed again on each update from the current
// view. With no simulated SDK a default view is used, so the targets do not keep the state of an
// SDK that has gone.
void AdsOverlay::update() {
    SimulatedAdsSdk* sim = sim_of(*this);
    if (!made_) {
        made_ = true;
        auto swallow = [] {};  // a press on the ad itself stays with the ad: nothing leaves the app
        targets_[BannerArea] = ui::make_tap_target(game_object(), "AdBannerArea", swallow);
        targets_[InterstitialArea] = ui::make_tap_target(game_object(), "AdInterstitialArea", swallow);
        targets_[RewardedArea] = ui::make_tap_target(game_object(), "AdRewardedArea", swallow);
        // The SDK is looked up at the press, not captured, since another may have been installed
        // after the target was made.
        targets_[InterstitialClose] = ui::make_tap_target(game_object(), "AdInterstitialClose", [this] {
            if (auto* s = sim_of(*this)) (void)s->close_interstitial();
        });
        targets_[RewardedClose] = ui::make_tap_target(game_object(), "AdRewardedClose", [this] {
            if (auto* s = sim_of(*this)) (void)s->close_rewarded();
        });
    }
    const SimView v = sim ? sim->view() : SimView{};
    using ui::Layer;
    ui::place_tap_target(targets_[BannerArea], v.banner_visible, kBanner, Layer::AdBlocker);
    ui::place_tap_target(targets_[InterstitialArea], v.interstitial_showing, kFull, Layer::AdBlocker);
    ui::place_tap_target(targets_[InterstitialClose], v.interstitial_showing, kClose, Layer::AdButtons);
    ui::place_tap_target(targets_[RewardedArea], v.rewarded_showing, kFull, Layer::AdBlocker);
    ui::place_tap_target(targets_[RewardedClose], v.rewarded_showing, kClose, Layer::AdButtons);
}

void AdsOverlay::draw(RenderContext& ctx) {
    SimulatedAdsSdk* sim = sim_of(*this);
    if (!sim) return;
    const SimView v = sim->view();
    if (v.banner_visible) {
        ui::fill(ctx, kBanner, kBannerFill);
        ui::frame(ctx, kBanner, kInk, 3);
        ui::label(ctx, "AD - sample banner", {0.5f, 0.05f}, 0.05f, kInk);
    }
    // Called last for each full-screen ad, so the button is painted after the panel. It uses the
    // rectangle update() gives the close targets, which keeps picture and press area together.
    auto close_button = [&](const char* text) {
        ui::fill(ctx, kClose, kCloseFill);
        ui::frame(ctx, kClose, kInk, 4);
        ui::label(ctx, text, kClose.centre(), 0.05f, kWhite);
    };
    if (v.interstitial_showing) {
        ui::fill(ctx, kFull, kShade);
        const ui::ScreenRect panel{0.12f, 0.18f, 0.88f, 0.86f};
        ui::fill(ctx, panel, kPanel);
        ui::frame(ctx, panel, kInk, 5);
        ui::label(ctx, "AD - sample interstitial", {0.5f, 0.42f}, 0.08f, kInk);
        ui::label(ctx, "placeholder: " + v.interstitial_unit, {0.5f, 0.56f}, 0.045f, kInk);
        close_button("Close");
    }
    if (v.rewarded_showing) {
        ui::fill(ctx, kFull, kShade);
        const ui::ScreenRect panel{0.12f, 0.18f, 0.88f, 0.86f};
        ui::fill(ctx, panel, kPanel);
        ui::frame(ctx, panel, kInk, 5);
        ui::label(ctx, "AD - sample rewarded video", {0.5f, 0.38f}, 0.08f, kInk);
        // Rounded up, so 2.1 seconds left reads as 3, and 0 appears only once the time has run
        // out.
        const int left = static_cast<int>(std::ceil(v.rewarded_seconds_left));
        ui::label(ctx, "reward in " + std::to_string(left) + " s", {0.5f, 0.52f}, 0.06f, kInk);
        // The bar fills as the countdown runs.
        const ui::ScreenRect bar{0.25f, 0.64f, 0.75f, 0.70f};
        ui::fill(ctx, bar, kWhite);
        // A total of zero counts as 1 to avoid a division by zero. With 2 of 5 seconds left, done
        // is 0.6 and the fill runs from 0.25 to 0.55; the min keeps done from going negative if
        // more time is left than the total.
        const double total = v.rewarded_seconds_total > 0 ? v.rewarded_seconds_total : 1.0;
        const float done = static_cast<float>(1.0 - std::min(1.0, v.rewarded_seconds_left / total));
        ui::fill(ctx, {bar.x0, bar.y0, bar.x0 + (bar.x1 - bar.x0) * done, bar.y1}, kRewardFill);
        ui::frame(ctx, bar, kInk, 3);
        close_button("Skip");
    }
}

}  // namespace eng::ads
