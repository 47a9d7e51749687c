#pragma once

namespace eng {

// The `playground` executable: options, the engine, the boot scene, then the frame loop in a
// window or headless, optionally under the automation driver. Returns the exit status.
int run_app(int argc, char** argv, void (*register_game_components)());

}  // namespace eng
