/*
 * Calls reflect_class on the decoration level's controller and sticker drag; a further component
 * needs its call here.
 */
#include "game/levels/decoration/register_decoration.hpp"

#include "game/levels/decoration/decor_drag.hpp"
#include "game/levels/decoration/decor_obj.hpp"

namespace game {

void register_decoration_components() {
    DecorObj::reflect_class();
    DecorDrag::reflect_class();
}

}  // namespace game
