/*
 * Shows the rate prompt and passes its two buttons and the back key to the RatePopup reached
 * through ServiceHost. The popup's showing() is the one state behind it: place_targets reads it on
 * each update to show or hide the targets, and draw reads it to paint or skip the panel. No
 * handler hides the panel itself; it goes when showing() turns false.
 */
#include "engine/ui/rate_panel.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/services/rate_popup.hpp"
#include "engine/services/service_host.hpp"

namespace eng {
namespace {

using ui::kInk;
constexpr Color kShade = ui::shade(0.6f);
constexpr Color kPaper{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Color kLaterFill{0.75f, 0.8f, 0.9f, 1.0f};
constexpr Color kStar{1.0f, 0.78f, 0.15f, 1.0f};

// Null when no ServiceHost is found, which the callers treat like a popup that is not showing.
RatePopup* popup_of(const Component& c) {
    auto* host = c.try_get<ServiceHost>();
    return host ? &host->rate_popup() : nullptr;
}

}  // namespace

void RatePanel::reflect_class() { registry().add<RatePanel>("RatePanel").inherits<Renderable>(); }

void RatePanel::make_targets() {
    // The back key is "Not now" (a gate opened from "Rate us" lies above and closes first).
    input().add_back_handler(
        id(),
        [this] {
            RatePopup* p = popup_of(*this);
            // Returning false passes the key on, so a hidden prompt does not swallow it.
            if (!p || !p->showing()) return false;
            p->not_now();
            return true;
        },
        static_cast<int>(ui::Stack::RatePopup));
    make_target(Shade, "RatePanelShade", [] {});
    make_target(Rate, "RatePanelRate", [this] {
        if (auto* p = popup_of(*this)) p->rate();
    });
    make_target(NotNow, "RatePanelNotNow", [this] {
        if (auto* p = popup_of(*this)) p->not_now();
    });
}

void RatePanel::place_targets() {
    RatePopup* popup = popup_of(*this);
    const bool shown = popup && popup->showing();
    // The shade covers the buttons too, but PopupBlocker lies further from the camera than
    // PopupButtons, so they get their presses first. The gate's layers are nearer than both.
    place_target(Shade, shown, {0, 0, 1, 1}, ui::Layer::PopupBlocker);
    place_target(Rate, shown, kRate, ui::Layer::PopupButtons);
    place_target(NotNow, shown, kNotNow, ui::Layer::PopupButtons);
}

void RatePanel::draw(RenderContext& ctx) {
    RatePopup* popup = popup_of(*this);
    if (!popup || !popup->showing()) return;
    // Painted back to front, so later calls cover earlier ones.
    ui::fill(ctx, {0, 0, 1, 1}, kShade);
    ui::fill(ctx, kPanel, kPaper);
    ui::frame(ctx, kPanel, kInk, 5);
    ui::label(ctx, "Do you enjoy the game?", {0.5f, 0.3f}, 0.07f, kInk);
    // Drawn as shapes, so nothing depends on a font glyph or a picture file.
    for (int i = 0; i < kStars; ++i) {
        const ui::ScreenRect box = star_box(i);
        // star() measures its radius in picture heights, hence half the box's height: 0.0675 / 2 =
        // 0.03375.
        ui::star(ctx, box.centre(), (box.y1 - box.y0) / 2, kStar, kInk, 4);
    }
    ui::label(ctx, "A grown-up can rate us in the store.", {0.5f, 0.53f}, 0.04f, kInk);
    ui::fill(ctx, kRate, ui::kGreen);
    ui::frame(ctx, kRate, kInk, 4);
    ui::label(ctx, "Rate us", kRate.centre(), 0.055f, kInk);
    ui::fill(ctx, kNotNow, kLaterFill);
    ui::frame(ctx, kNotNow, kInk, 4);
    ui::label(ctx, "Not now", kNotNow.centre(), 0.055f, kInk);
}

}  // namespace eng
