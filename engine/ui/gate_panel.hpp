#pragma once
#include "engine/ui/overlay_ui.hpp"

namespace eng {

// The parental gate on screen, over everything: the sum in words, the digits typed so far, a
// keypad of 0-9 in two rows and a cancel button.
class GatePanel : public ui::OverlayPanel {
public:
    GatePanel() : OverlayPanel(ui::Stack::Gate, kTargets) {}

    static constexpr ui::ScreenRect kPanel{0.15f, 0.1f, 0.85f, 0.92f};
    static constexpr ui::ScreenRect kCancel{0.74f, 0.12f, 0.83f, 0.24f};
    [[nodiscard]] static ui::ScreenRect digit_rect(int digit);  // 1-5 on the top row, 6-9 and 0 below

    void draw(RenderContext& ctx) override;
    static void reflect_class();

private:
    enum { kCancelTarget = 10, kShadeTarget = 11, kTargets = 12 };  // 0-9 are the digit keys
    void make_targets() override;
    void place_targets() override;
};

}  // namespace eng
