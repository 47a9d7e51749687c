#pragma once

namespace eng {

// Registers the engine's own component classes (once; later calls do nothing).
void register_engine_components();

}  // namespace eng
