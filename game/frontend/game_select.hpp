#pragma once
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace eng {
class GameObject;
}

namespace game {

// The level select, "5Selection": three level buttons, of which "CleaningBtn" and
// "RepairingBtn" open as the "Lock" setting rises; an intro panel with a growing bar that asks
// for one interstitial; the banner shown until a level is chosen.
class GameSelect : public eng::Component {
public:
    bool isOk = false;    // the intro bar is still growing
    eng::ObjectRef Obj;   // the intro panel
    eng::ObjectRef bar;   // the intro bar, a sprite whose drawn width grows
    eng::ObjectRef hm;    // hidden during the intro, shown after it
    bool once = false;    // the interstitial has been asked for on this visit

    static void reflect_class();

    void start() override;
    void update() override;

    void CallAd();
    void NextScene(int i);  // 1 lawn, 2 cleaning, 3 repair; any other number loads nothing
    void OnBonusBtn();      // the delivery level, the banner hidden like the others'
    void gohome();

    // Undoes a level button's locked look and makes it tappable.
    static void unlock(eng::GameObject& button);
};

}  // namespace game
