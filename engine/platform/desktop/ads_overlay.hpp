#pragma once
#include "engine/ui/overlay_ui.hpp"

namespace eng::ads {

// The simulated ads on screen, clearly marked as placeholders and drawn over the game: a banner
// strip across the top, a full-screen interstitial with a big close button that works at once,
// and a rewarded panel that counts down, grants the reward and closes (its close button skips it
// without a reward). Each covers the game's colliders while it shows, so a press meant for the
// ad never reaches a button underneath. Draws nothing when a platform SDK is installed.
class AdsOverlay : public ui::OverlayPanel {
public:
    AdsOverlay() : OverlayPanel(ui::Stack::Ads, kTargets) {}

    static constexpr ui::ScreenRect kBanner{0.0f, 0.0f, 1.0f, 0.1f};
    static constexpr ui::ScreenRect kFull{0.0f, 0.0f, 1.0f, 1.0f};
    // Big, a finger across (1.25 x 1.28 world units): a grown-up finds it at once.
    static constexpr ui::ScreenRect kClose{0.845f, 0.02f, 0.975f, 0.22f};

    void draw(RenderContext& ctx) override;
    static void reflect_class();

private:
    enum Target { BannerArea, InterstitialArea, InterstitialClose, RewardedArea, RewardedClose, kTargets };
    void make_targets() override;
    void place_targets() override;
};

}  // namespace eng::ads
