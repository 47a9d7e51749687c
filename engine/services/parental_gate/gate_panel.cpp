/*
 * Shows the parental gate as a keypad over the whole screen. The gate holds the question and the
 * digits typed so far; the panel reads them afresh for each update and draw, and its tap targets
 * pass presses back to the gate. update() makes the targets once and then places them, and draw()
 * paints from the same rectangles, so a change to the layout moves both.
 */
#include "engine/services/parental_gate/gate_panel.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/services/parental_gate/parental_gate.hpp"
#include "engine/services/service_host.hpp"

namespace eng {
namespace {

constexpr Color kInk{0.13f, 0.13f, 0.18f, 1.0f};
constexpr Color kShade{0.05f, 0.05f, 0.1f, 0.75f};
constexpr Color kPaper{0.95f, 0.97f, 1.0f, 1.0f};
constexpr Color kKey{0.8f, 0.88f, 1.0f, 1.0f};
constexpr Color kCancelFill{0.9f, 0.25f, 0.25f, 1.0f};
constexpr Color kWhite{1, 1, 1, 1};

// Null when there is no ServiceHost to be found; the panel then draws nothing and its targets are
// placed as not shown.
ParentalGate* gate_of(const Component& c) {
    auto* host = c.try_get<ServiceHost>();
    return host ? &host->gate() : nullptr;
}

}  // namespace

void GatePanel::reflect_class() { registry().add<GatePanel>("GatePanel").inherits<Renderable>(); }

ui::ScreenRect GatePanel::digit_rect(int digit) {
    // Digit 7 takes slot 6, the second column of the lower row, at x 0.335 and y 0.7; 0 takes the
    // last slot, at x 0.68.
    const int slot = digit == 0 ? 9 : digit - 1;  // 1 2 3 4 5 / 6 7 8 9 0, as on a phone's number row
    const float x = 0.22f + 0.115f * static_cast<float>(slot % 5);
    const float y = slot < 5 ? 0.52f : 0.7f;
    return {x, y, x + 0.1f, y + 0.15f};
}

void GatePanel::update() {
    if (!made_) {
        made_ = true;
        for (int d = 0; d <= 9; ++d)
            targets_[d] = ui::make_tap_target(game_object(), "GateKey" + std::to_string(d), [this, d] {
                if (auto* g = gate_of(*this)) (void)g->press_digit(d);
            });
        targets_[kCancelTarget] = ui::make_tap_target(game_object(), "GateCancel", [this] {
            if (auto* g = gate_of(*this)) g->cancel();
        });
        // Does nothing on purpose: it takes the presses that miss the keys, so they do not reach
        // the game behind.
        targets_[kShadeTarget] = ui::make_tap_target(game_object(), "GateShade", [] {});
    }
    ParentalGate* gate = gate_of(*this);
    const bool shown = gate && gate->is_open();
    // Placed while the gate is closed too, with shown false, or the keys would stay in place after
    // the attempt ends.
    for (int d = 0; d <= 9; ++d) ui::place_tap_target(targets_[d], shown, digit_rect(d), ui::Layer::GateButtons);
    ui::place_tap_target(targets_[kCancelTarget], shown, kCancel, ui::Layer::GateButtons);
    ui::place_tap_target(targets_[kShadeTarget], shown, {0, 0, 1, 1}, ui::Layer::GateBlocker);
}

void GatePanel::draw(RenderContext& ctx) {
    ParentalGate* gate = gate_of(*this);
    if (!gate || !gate->is_open()) return;
    ui::fill(ctx, {0, 0, 1, 1}, kShade);
    ui::fill(ctx, kPanel, kPaper);
    ui::frame(ctx, kPanel, kInk, 5);
    ui::label(ctx, "Ask a grown-up", {0.5f, 0.18f}, 0.07f, kInk);
    ui::label(ctx, "Type the answer to " + gate->question().words(), {0.5f, 0.3f}, 0.05f, kInk);
    // The answer so far, one box per digit.
    const std::string& typed = gate->question().typed();
    // Two boxes are enough, as a GateQuestion's sum lies between 10 and 18. They span 0.41 to
    // 0.495 and 0.505 to 0.59, evenly about the middle.
    for (int i = 0; i < 2; ++i) {
        const ui::ScreenRect box{0.41f + 0.095f * static_cast<float>(i), 0.36f, 0.495f + 0.095f * static_cast<float>(i),
                                 0.47f};
        ui::fill(ctx, box, kWhite);
        ui::frame(ctx, box, kInk, 3);
        if (i < static_cast<int>(typed.size())) ui::label(ctx, std::string(1, typed[i]), box.centre(), 0.07f, kInk);
    }
    for (int d = 0; d <= 9; ++d) {
        const ui::ScreenRect r = digit_rect(d);
        ui::fill(ctx, r, kKey);
        ui::frame(ctx, r, kInk, 3);
        ui::label(ctx, std::to_string(d), r.centre(), 0.08f, kInk);
    }
    ui::fill(ctx, kCancel, kCancelFill);
    ui::frame(ctx, kCancel, kInk, 4);
    ui::label(ctx, "X", kCancel.centre(), 0.07f, kWhite);
}

}  // namespace eng
