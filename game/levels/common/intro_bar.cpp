/*
 * Grows an intro bar by frame time and reports two moments through callbacks. Progress is kept in
 * the sprite's own width, so a short-lived IntroBar can carry on from the last frame.
 */
#include "game/levels/common/intro_bar.hpp"

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"

namespace game {

void IntroBar::begin() {
    Obj->set_active(true);
    isOk = true;
}

void IntroBar::step(const std::function<void()>& call_ad, const std::function<void()>& finished) {
    if (!isOk) return;
    eng::debug_log("progress bar working..");
    // The bar's drawn width is its draw size as set here; 0 means nothing has grown yet.
    eng::Sprite& sprite = bar->get<eng::Sprite>();
    // The width is tested before it grows, so it can pass 1.8 by one step; the finish comes on the
    // next frame.
    if (sprite.draw_size.x <= kFullWidth) {
        const float dt = static_cast<float>(eng::time().delta);
        sprite.draw_size = {sprite.draw_size.x + dt * kGrowthPerSecond, kHeight};
    } else {
        eng::debug_log("in else");
        if (finished) finished();
        Obj->set_active(false);
        isOk = false;
    }
    if (sprite.draw_size.x >= kAdWidth && !once) {
        // Set before the call, so a nested step cannot ask again.
        once = true;
        if (call_ad) call_ad();
    }
}

}  // namespace game
