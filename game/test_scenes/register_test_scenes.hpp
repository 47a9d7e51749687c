#pragma once

namespace game {

// Registers the panels of the test and demo scenes (ShellTest, AdsTest), which no level uses.
void register_test_scene_components();

}  // namespace game
