#pragma once
#include "engine/ui/overlay_ui.hpp"

namespace eng {

// The rate prompt on screen: a friendly panel with "Rate us" (through the parental gate) and
// "Not now", over a shade that keeps presses from the game while it shows; the back key is "Not
// now".
class RatePanel : public ui::OverlayPanel {
public:
    RatePanel() : OverlayPanel(ui::Stack::RatePopup, kTargets) {}

    static constexpr ui::ScreenRect kPanel{0.2f, 0.2f, 0.8f, 0.8f};
    static constexpr ui::ScreenRect kRate{0.26f, 0.6f, 0.48f, 0.74f};
    static constexpr ui::ScreenRect kNotNow{0.52f, 0.6f, 0.74f, 0.74f};
    static constexpr int kStars = 5;
    // The square (in pixels, on the 3:2 picture) that rating star i, 0 to 4, is drawn in.
    [[nodiscard]] static constexpr ui::ScreenRect star_box(int i) {
        const float x = 0.35f + 0.065f * static_cast<float>(i);
        return {x, 0.4f, x + 0.045f, 0.4675f};
    }

    void draw(RenderContext& ctx) override;
    static void reflect_class();

private:
    enum Target { Shade, Rate, NotNow, kTargets };
    void make_targets() override;
    void place_targets() override;
};

}  // namespace eng
