#pragma once
#include "engine/core/component.hpp"

namespace game {

// The menu's quit dialog. It waits off screen; the back key slides it to the centre and switches
// the menu's "Play" and "privacybtn" off until No, and the back key again is No.
class ExitDialog : public eng::Component {
public:
    // Whether the back key may open the dialog; the privacy panel clears it while it is shown.
    // Class-wide, so it keeps its value across scene loads.
    static inline bool exitcheck = false;

    static constexpr float kSlideTime = 0.3f;
    static constexpr float kParkedX = 10.0f;  // where the dialog waits after No, off the right edge

    static void reflect_class();

    void start() override;

    void BtnYes();  // quits the app at once
    void BtnNo();   // slides the dialog away and gives the menu its buttons back

private:
    bool on_back();
    void open();

    bool open_ = false;  // slid in and not answered yet
};

}  // namespace game
