#pragma once
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace eng {
class GameObject;
}

namespace game {

// The level select, "5Selection": a card for each numbered level of the level table
// (assets/levels.json), laid out in a row, each opening once "Lock" reaches its level's "opensAt"
// ("CleaningBtn" at 1, "RepairingBtn" at 2, "DecorationBtn" at 3, once repair is done); the bonus
// button for the bonus level; an intro panel with a growing bar that asks for one interstitial;
// the banner shown until a level is chosen. A level whose card the scene does not hold gets one made like the scene's last locked
// card, with its own number and picture.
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
    void NextScene(int i);  // the level whose card has number i (1 lawn, 2 cleaning, 3 repair); none: nothing
    void OnBonusBtn();      // the delivery level, the banner hidden like the others'
    void gohome();

    // Undoes a level button's locked look and makes it tappable.
    static void unlock(eng::GameObject& button);

    // Where the cards of `count` levels stand in their row, centre x by place, and their scale:
    // three at x -4.4, 0 and 4.4 at their own size, more drawn closer and smaller.
    static float card_x(int place, int count);
    static float card_scale(int count);

private:
    void lay_out_cards();
};

}  // namespace game
