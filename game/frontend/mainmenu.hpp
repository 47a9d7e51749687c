#pragma once
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/tween/tween_params.hpp"

namespace game {

// The main menu, on the scene object "Camera": sets the run's display and input up, starts the
// ad manager and the music, flies the title logo and the Play button in, runs the privacy panel
// (which the back key closes like its OK) and leads on to the level select.
class mainmenu : public eng::Component {
public:
    eng::ObjectRef privacyBtnCheck;  // the privacy panel

    static constexpr int kLevelSelect = 1;  // build index Play leads to

    static void reflect_class();

    void start() override;
    void update() override;  // holds the screen in landscape-left

    void StartMenuObjects();  // the fly-in; run at start and again when the splash ends
    void okBtn();             // closes the privacy panel
    void privacyBtn();        // opens it
    void OnPlay();
    void OnRateUs() {}        // bound by name from older menus; it does nothing

private:
    eng::TweenId rock_, pulse_;  // the title's rock and Play's pulse, once started
};

}  // namespace game
