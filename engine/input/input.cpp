#include "engine/input/input.hpp"

namespace eng {

void Input::begin_frame() {}
void Input::dispatch_pointer_callbacks() {}

}  // namespace eng
