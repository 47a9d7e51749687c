/*
 * Shows the desktop build's simulated ads and takes the presses meant for them. No ad state is
 * kept here: placing the targets, drawing and the press handlers each ask the simulator afresh, so
 * what is painted and what can be pressed follow the same view. Drawing and targets also share the
 * same rectangles, so a change to one of those moves both the picture and its press area.
 */
#include "engine/platform/desktop/ads_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/platform/desktop/simulated_ads_sdk.hpp"
#include "engine/services/service_host.hpp"

namespace eng::ads {
namespace {

using ui::kInk;
using ui::kWhite;
constexpr Color kBannerFill{1.0f, 0.84f, 0.3f, 1.0f};
constexpr Color kShade = ui::shade(0.88f);
constexpr Color kPanel{0.97f, 0.96f, 0.92f, 1.0f};

// Null too when the ads SDK in use is not the simulated one, so callers check the result at each
// use instead of keeping the pointer.
SimulatedAdsSdk* sim_of(const Component& c) {
    // The placeholders belong to the services' object; anywhere else they show nothing.
    return c.try_get<ServiceHost>() ? desktop::simulated_ads() : nullptr;
}

}  // namespace

void AdsOverlay::reflect_class() { registry().add<AdsOverlay>("AdsOverlay").inherits<Renderable>(); }

void AdsOverlay::make_targets() {
    // The back key closes a full-screen ad as its close button does (it works at once).
    input().add_back_handler(
        id(),
        [this] {
            // False unless an interstitial is showing and agrees to close; a rewarded ad is not
            // closed from here.
            SimulatedAdsSdk* s = sim_of(*this);
            return s && s->view().interstitial_showing && s->close_interstitial();
        },
        static_cast<int>(ui::Stack::Ads));
    auto swallow = [] {};  // a press on the ad itself stays with the ad: nothing leaves the app
    make_target(BannerArea, "AdBannerArea", swallow);
    make_target(InterstitialArea, "AdInterstitialArea", swallow);
    make_target(RewardedArea, "AdRewardedArea", swallow);
    make_target(InterstitialClose, "AdInterstitialClose", [this] {
        if (auto* s = sim_of(*this)) (void)s->close_interstitial();
    });
    make_target(RewardedClose, "AdRewardedClose", [this] {
        if (auto* s = sim_of(*this)) (void)s->close_rewarded();
    });
}

void AdsOverlay::place_targets() {
    SimulatedAdsSdk* sim = sim_of(*this);
    // Without a simulator a default view stands in, so place_target still runs for every target.
    const SimView v = sim ? sim->view() : SimView{};
    using ui::Layer;
    place_target(BannerArea, v.banner_visible, kBanner, Layer::AdBlocker);
    place_target(InterstitialArea, v.interstitial_showing, kFull, Layer::AdBlocker);
    // kClose lies inside kFull, so both targets cover the button's spot and the layer has to tell
    // them apart.
    place_target(InterstitialClose, v.interstitial_showing, kClose, Layer::AdButtons);
    place_target(RewardedArea, v.rewarded_showing, kFull, Layer::AdBlocker);
    place_target(RewardedClose, v.rewarded_showing, kClose, Layer::AdButtons);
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
    auto close_button = [&](const char* text) {
        ui::fill(ctx, kClose, ui::kRed);
        ui::frame(ctx, kClose, kInk, 4);
        ui::label(ctx, text, kClose.centre(), 0.05f, kWhite);
    };
    // The full-screen ads: the game shaded out under a framed panel with the ad's title.
    auto full_panel = [&](const char* title, float title_y) {
        // Painted back to front: the shade first, then the panel, its frame and the title, as each
        // fill covers what is under it.
        ui::fill(ctx, kFull, kShade);
        const ui::ScreenRect panel{0.12f, 0.18f, 0.88f, 0.86f};
        ui::fill(ctx, panel, kPanel);
        ui::frame(ctx, panel, kInk, 5);
        ui::label(ctx, title, {0.5f, title_y}, 0.08f, kInk);
    };
    if (v.interstitial_showing) {
        full_panel("AD - sample interstitial", 0.42f);
        ui::label(ctx, "placeholder: " + v.interstitial_unit, {0.5f, 0.56f}, 0.045f, kInk);
        close_button("Close");
    }
    if (v.rewarded_showing) {
        full_panel("AD - sample rewarded video", 0.38f);
        // Rounded up, so 2.1 seconds left reads 3 and the text does not reach 0 while time
        // remains.
        const int left = static_cast<int>(std::ceil(v.rewarded_seconds_left));
        ui::label(ctx, "reward in " + std::to_string(left) + " s", {0.5f, 0.52f}, 0.06f, kInk);
        // The bar fills as the countdown runs.
        const ui::ScreenRect bar{0.25f, 0.64f, 0.75f, 0.70f};
        ui::fill(ctx, bar, kWhite);
        // A total of 0 would divide by zero below, so 1 takes its place.
        const double total = v.rewarded_seconds_total > 0 ? v.rewarded_seconds_total : 1.0;
        // The ratio is capped at 1 so the bar never gets a negative width. With 7.5 of 30 seconds
        // left, done is 0.75 and the green part ends at 0.25 + 0.5 * 0.75 = 0.625.
        const float done = static_cast<float>(1.0 - std::min(1.0, v.rewarded_seconds_left / total));
        ui::fill(ctx, {bar.x0, bar.y0, bar.x0 + (bar.x1 - bar.x0) * done, bar.y1}, ui::kGreen);
        ui::frame(ctx, bar, kInk, 3);
        close_button("Skip");
    }
}

}  // namespace eng::ads
