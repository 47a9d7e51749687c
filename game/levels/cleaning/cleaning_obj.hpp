#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/routine/routine.hpp"

namespace game {

namespace cleaning {
struct Stage;
}

// The cleaning level's controller, on "Controller": the intro bar, the tools brought in one at
// a time, the camera zoomed onto the piece of equipment the child taps, and the finale. The
// trash and tool dragging is CleaningDrag; the scrubbing and the step to the next piece of
// equipment are SlideSponge.
class CleaningObj : public eng::Component {
public:
    bool isOk = false;                 // the intro bar is still growing
    eng::ObjectRef Obj;                // the intro panel
    eng::ObjectRef bar;                // the intro bar
    std::vector<eng::ObjectRef> Drag;  // the twelve tools, four per piece of equipment
    int c = -1;                        // index in Drag of the tool in play
    eng::ObjectRef MyCamera;           // the camera object the zoom-in moves
    bool once = false;                 // the intro's ad has been asked for

    static inline bool next = false;    // the finale flag, set by the third piece cleaned
    static inline int binCount = 0;     // trash in the bin
    static inline int Clean = 0;        // pieces of equipment cleaned

    static void reflect_class();

    void start() override;
    void update() override;

    void Adding();
    void CompAnim();
    void CallAd();
    eng::Routine Slide_Click();
    eng::Routine SeeSaw_Click();
    eng::Routine CandyShop_Click();
    void OnNextBtn();
    void gohome();

private:
    eng::Routine zoom_onto(const cleaning::Stage& stage);
};

}  // namespace game
