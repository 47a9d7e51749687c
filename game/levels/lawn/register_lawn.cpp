/*
 * Makes the level's classes known to the engine by running the reflect_class of each one.
 */
#include "game/levels/lawn/register_lawn.hpp"

#include "game/levels/lawn/cutter_detect.hpp"
#include "game/levels/lawn/ground_drag.hpp"
#include "game/levels/lawn/ground_obj.hpp"

namespace game {

void register_lawn_components() {
    GroundObj::reflect_class();
    GroundDrag::reflect_class();
    CutterDetect::reflect_class();
}

}  // namespace game
