#pragma once
#include <functional>

#include "engine/core/object_ref.hpp"

namespace game {

// The intro panel with its growing bar (cleaning, repair, level select). A controller keeps its
// own fields and hands them over by reference:
//   void start() override { ...; IntroBar{isOk, Obj, bar, once}.begin(); }
//   void update() override { ...; if (isOk) IntroBar{isOk, Obj, bar, once}.step([this] { CallAd(); }); }
// The cleaning level sets `once` in its start step, so its bar asks for no ad. The level select
// shows `hm` when the bar is done:
//   IntroBar{isOk, Obj, bar, once}.step([this] { CallAd(); }, [this] { hm->set_active(true); });
struct IntroBar {
    bool& isOk;           // the bar is still growing
    eng::ObjectRef& Obj;  // the intro panel
    eng::ObjectRef& bar;  // a sprite whose drawn width grows
    bool& once;           // the ad has been asked for

    static constexpr float kGrowthPerSecond = 0.5f;
    static constexpr float kHeight = 0.28f;
    static constexpr float kFullWidth = 1.8f;  // grows while at most this wide
    static constexpr float kAdWidth = 0.9f;    // the ad is asked for from this width on

    // Start step: show the panel and set isOk.
    void begin();

    // One frame while isOk is set: logs "progress bar working.."; grows the bar's drawn width by
    // frame time x 0.5 (height 0.28) while it is at most 1.8 wide, else logs "in else", calls
    // `finished` (if any), hides the panel and clears isOk; then, at width 0.9 or more with
    // `once` clear, sets `once` and calls `call_ad`. Does nothing when isOk is clear.
    void step(const std::function<void()>& call_ad, const std::function<void()>& finished = {});
};

}  // namespace game
