#pragma once
#include "engine/app/game_session.hpp"

namespace eng {

// The `playground-helper` executable: options, then one run mode (sound export, monkey, driver or
// script, or play in the window) on the platform `program` chooses. Returns the exit status.
int run_app(int argc, char** argv, const Program& program);

}  // namespace eng
