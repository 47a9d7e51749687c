#include "engine/physics/physics.hpp"

namespace eng {

void Physics::step() {}

}  // namespace eng
