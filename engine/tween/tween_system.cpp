#include "engine/tween/tween_system.hpp"

namespace eng {

void TweenSystem::advance(const Time&) {}

}  // namespace eng
