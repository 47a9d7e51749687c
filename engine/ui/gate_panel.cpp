/*
 * Puts the parental gate on screen and turns key presses and the back key into calls on the
 * ParentalGate reached through ServiceHost. No gate state is kept here: the gate is looked up at
 * each use, and its is_open() and refusing() decide what is pressable and what is drawn. The first
 * update runs make_targets; every update then runs place_targets, which also moves the gate's
 * clock on. Drawing and targets share digit_rect and kCancel, so changing those moves picture and
 * press area together.
 */
#include "engine/ui/gate_panel.hpp"

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/core/registry.hpp"
#include "engine/services/parental_gate.hpp"
#include "engine/services/service_host.hpp"

namespace eng {
namespace {

using ui::kInk;
using ui::kWhite;
constexpr Color kShade = ui::shade(0.75f);
constexpr Color kPaper{0.95f, 0.97f, 1.0f, 1.0f};
constexpr Color kKey{0.8f, 0.88f, 1.0f, 1.0f};

// Null when no ServiceHost is found. Callers check for it: the targets then hide, nothing is drawn
// and the back key is passed on.
ParentalGate* gate_of(const Component& c) {
    auto* host = c.try_get<ServiceHost>();
    return host ? &host->gate() : nullptr;
}

}  // namespace

void GatePanel::reflect_class() { registry().add<GatePanel>("GatePanel").inherits<Renderable>(); }

// Expects 0 to 9 and does not check. For example, 0 takes slot 9, the last column of the lower
// row, so x = 0.22 + 0.115 * 4 = 0.68 and y = 0.7. Keys are 0.1 wide on a step of 0.115, which
// leaves a gap of 0.015.
ui::ScreenRect GatePanel::digit_rect(int digit) {
    const int slot = digit == 0 ? 9 : digit - 1;  // 1 2 3 4 5 / 6 7 8 9 0, as on a phone's number row
    const float x = 0.22f + 0.115f * static_cast<float>(slot % 5);
    const float y = slot < 5 ? 0.52f : 0.7f;
    return {x, y, x + 0.1f, y + 0.15f};
}

void GatePanel::make_targets() {
    // The back key closes the gate like its X; while it shakes its head after a wrong answer it
    // still covers the game, so the key stops there too.
    input().add_back_handler(
        id(),
        [this] {
            ParentalGate* g = gate_of(*this);
            if (!g) return false;
            // Tested before is_open(), so during a refusal the key is used up without cancelling
            // anything.
            if (g->refusing()) return true;
            if (!g->is_open()) return false;
            g->cancel();
            return true;
        },
        static_cast<int>(ui::Stack::Gate));
    // The slot number is the digit itself, so the other targets start at 10. d is captured by
    // value because the callback outlives the loop.
    for (int d = 0; d <= 9; ++d)
        make_target(d, "GateKey" + std::to_string(d), [this, d] {
            if (auto* g = gate_of(*this)) (void)g->press_digit(d);
        });
    make_target(kCancelTarget, "GateCancel", [this] {
        if (auto* g = gate_of(*this)) g->cancel();
    });
    // The empty callback is enough: TapTarget takes the press before calling it.
    make_target(kShadeTarget, "GateShade", [] {});
}

void GatePanel::place_targets() {
    ParentalGate* gate = gate_of(*this);
    // Advanced before the state is read, so the targets match the gate as it stands after this
    // step.
    if (gate) gate->advance(engine().time().real_delta);
    const bool shown = gate && gate->is_open();
    for (int d = 0; d <= 9; ++d) place_target(d, shown, digit_rect(d), ui::Layer::GateButtons);
    place_target(kCancelTarget, shown, kCancel, ui::Layer::GateButtons);
    // While it shakes its head the game still gets nothing.
    place_target(kShadeTarget, shown || (gate && gate->refusing()), {0, 0, 1, 1}, ui::Layer::GateBlocker);
}

void GatePanel::draw(RenderContext& ctx) {
    ParentalGate* gate = gate_of(*this);
    if (!gate || (!gate->is_open() && !gate->refusing())) return;
    // A wrong answer: the panel shakes its head, a few quick swings that die away.
    float dx = 0;
    if (gate->refusing()) {
        // t rises from 0 as refusal_left() runs down. The sine swings six times a second, by at
        // most 0.012 of the picture's width, and the last factor falls from 1 to 0: halfway
        // through, the limit is 0.006.
        const double t = ParentalGate::kRefusalSeconds - gate->refusal_left();
        dx = static_cast<float>(0.012 * std::sin(t * 2 * kPi * 6) * (gate->refusal_left() / ParentalGate::kRefusalSeconds));
    }
    // All but the shade is drawn through these two, so the panel swings as one piece while the
    // targets stay put.
    auto moved = [dx](ui::ScreenRect r) { return ui::ScreenRect{r.x0 + dx, r.y0, r.x1 + dx, r.y1}; };
    auto at = [dx](Vec2 p) { return Vec2{p.x + dx, p.y}; };
    ui::fill(ctx, {0, 0, 1, 1}, kShade);
    ui::fill(ctx, moved(kPanel), kPaper);
    ui::frame(ctx, moved(kPanel), kInk, 5);
    ui::label(ctx, "Ask a grown-up", at({0.5f, 0.18f}), 0.07f, kInk);
    ui::label(ctx, gate->refusing() ? std::string("Not quite!") : "Type the answer to " + gate->question().words(),
              at({0.5f, 0.3f}), 0.05f, gate->refusing() ? ui::kRed : kInk);
    // The answer so far, one box per digit; after a wrong key, that key in red.
    const std::string& typed = gate->question().typed();
    for (int i = 0; i < 2; ++i) {
        const ui::ScreenRect box = moved({0.41f + 0.095f * static_cast<float>(i), 0.36f,
                                          0.495f + 0.095f * static_cast<float>(i), 0.47f});
        ui::fill(ctx, box, kWhite);
        ui::frame(ctx, box, kInk, 3);
        // With one digit in typed() during a refusal, box 0 shows that digit and box 1 the wrong
        // one in red; a negative wrong_digit() leaves the box empty.
        if (i < static_cast<int>(typed.size())) {
            ui::label(ctx, std::string(1, typed[i]), box.centre(), 0.07f, kInk);
        } else if (gate->refusing() && i == static_cast<int>(typed.size()) && gate->wrong_digit() >= 0) {
            ui::label(ctx, std::to_string(gate->wrong_digit()), box.centre(), 0.07f, ui::kRed);
        }
    }
    for (int d = 0; d <= 9; ++d) {
        const ui::ScreenRect r = moved(digit_rect(d));
        ui::fill(ctx, r, kKey);
        ui::frame(ctx, r, kInk, 3);
        ui::label(ctx, std::to_string(d), r.centre(), 0.08f, kInk);
    }
    ui::fill(ctx, moved(kCancel), ui::kRed);
    ui::frame(ctx, moved(kCancel), kInk, 4);
    ui::label(ctx, "X", moved(kCancel).centre(), 0.07f, kWhite);
}

}  // namespace eng
