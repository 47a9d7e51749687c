#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/routine/routine.hpp"

namespace game {

// The repair level's controller, on "Controller": the intro bar and its one ad, the tools
// brought in one at a time, the equipment routines each equipment button starts, the tyre
// inflation, and the finale once the last rope piece is fixed.
class RepairingObj : public eng::Component {
public:
    std::vector<eng::ObjectRef> Drag;  // "Fixed" and the torch (either order), "Hammer", then the rope pieces
    int c = -1;                        // index in Drag of the tool last brought in
    eng::ObjectRef obj1;               // declared; nothing uses it
    eng::ObjectRef Masker;             // the paint masks, shown once a colour is chosen
    eng::SpriteRef ropeFixed;          // the mended rope's picture
    eng::ObjectRef MyCamera;           // the camera object the zooms move
    bool isOk = false;                 // the intro bar is still growing
    eng::ObjectRef Obj;                // the intro panel
    eng::ObjectRef bar;                // the intro bar
    bool once = false;                 // the intro's ad has been asked for
    bool AirPump = false;              // the tyre is being pumped up

    static inline bool next = false;     // the finale flag, set by the last rope piece
    static inline int Mask_Count = 0;    // paint masks the brush has removed

    static void reflect_class();

    void start() override;
    void update() override;

    void Adding();
    void CompAnim();
    void CallAd();
    void OnNextBtn();
    void gohome();

    // The equipment routines, each started by its button.
    eng::Routine Slide_Click();
    eng::Routine SeeSaw_Click();
    eng::Routine HammerComp();
    eng::Routine SandBox_Click();
    eng::Routine TrollyClick();
    eng::Routine CandyShop_Click();
    eng::Routine AirPump_Click();
    eng::Routine ColorBucket_Click(int i);
    eng::Routine RopeClick();

private:
    void inflate_tyre();
};

}  // namespace game
