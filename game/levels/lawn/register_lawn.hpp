#pragma once

namespace game {

// Registers the lawn level's components (GroundObj, GroundDrag, CutterDetect).
void register_lawn_components();

}  // namespace game
