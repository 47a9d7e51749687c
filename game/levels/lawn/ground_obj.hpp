#pragma once
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace game {

// The lawn level's controller, on "Controller": drives each mower onto the lawn, counts the
// lanes, clears the lawn after the sixth, brings the pieces of equipment up one by one and runs
// the finale. GroundDrag does the mowing and the placing.
class GroundObj : public eng::Component {
public:
    std::vector<eng::ObjectRef> Drag;  // the six mowers in lane order, then the pieces, "CandyShop" last
    int c = -1;                        // index in Drag of the object last brought into play
    eng::ObjectRef obj1;               // declared; nothing uses it

    static inline bool next = false;     // the finale flag, set by placing "CandyShop"; dropped at scene start
    static inline int Grass_Count = 0;   // the lane being mown, 1 to 6; 7 once the lawn is mown

    static void reflect_class();

    void start() override;
    void update() override;

    void CutterMov();
    void CutterComp();
    void Adding();
    void CompAnim();
    void OnNextBtn();
    void gohome();
};

}  // namespace game
