/*
 * Calls reflect_class on the level's controller, drag and equipment components, so the engine can
 * find them by name.
 */
#include "game/levels/cleaning/register_cleaning.hpp"

#include "game/levels/cleaning/cleaning_drag.hpp"
#include "game/levels/cleaning/cleaning_obj.hpp"
#include "game/levels/cleaning/slide_sponge.hpp"

namespace game {

void register_cleaning_components() {
    CleaningObj::reflect_class();
    CleaningDrag::reflect_class();
    SlideSponge::reflect_class();
}

}  // namespace game
