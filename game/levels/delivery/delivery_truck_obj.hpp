#pragma once
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace game {

// The delivery level's controller: the basket and the first cocoa pod come in once the truck
// has stopped, the knife cuts one pod a tap (the first tap also brings in the second pod), and
// after the second cut the basket, pods and all, can be dragged onto the truck (TruckLoadDrag),
// which then drives off with it.
class DeliveryTruckObj : public eng::Component {
public:
    std::vector<eng::ObjectRef> Drag;  // task objects for Adding, which only a scene button reaches
    eng::ObjectRef Knife;              // TouchButton bound to KnifeClick; animation parameter "Cutting"
    int Count = 0;                     // set to 0 at start; nothing reads it
    int cocoNmbr = 1;                  // the pod in play: "Cocoa" + cocoNmbr; 3 once both are cut
    int c = -1;                        // index in Drag of the object last brought into play
    eng::ObjectRef obj1;               // declared; nothing uses it

    static inline bool next = false;  // the finale flag, set when the basket reaches the truck

    static void reflect_class();

    void start() override;
    void update() override;

    eng::Routine TruckArrive();
    eng::Routine KnifeClick();
    void OnNextBtn();
    void gohome();
    void Adding();

private:
    void cut_pod();
    void finish_cutting();
    // What the 4 s of cutting look like: the knife, point down, saws through the pod's seam and
    // the pod shakes; the timing is KnifeClick's.
    eng::Routine show_cutting(eng::ObjectId pod);
    // The finale's reward: the truck drives off with its load.
    eng::Routine drive_off();
    eng::Vec3 knife_rest_{};
};

}  // namespace game
