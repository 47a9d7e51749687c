#pragma once

namespace game {

// Registers the cleaning level's components (CleaningObj, CleaningDrag, SlideSponge).
void register_cleaning_components();

}  // namespace game
