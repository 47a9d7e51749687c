/*
 * Hands back-key handlers to the engine's input under the owner's id, with the enum value as the
 * layer number: scene is 0, parents_corner is 3.
 */
#include "game/shell/back_key.hpp"

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

namespace game {

void on_back_key(const eng::Component& owner, BackLayer layer, std::function<bool()> handler) {
    eng::input().add_back_handler(owner.id(), std::move(handler), static_cast<int>(layer));
}

void back_key_goes_home(const eng::Component& owner) {
    // The id is looked up at each press, so a destroyed owner gives false, not a dangling
    // reference.
    const eng::ComponentId me = owner.id();
    on_back_key(owner, BackLayer::scene, [me] {
        eng::Component* c = eng::world().get(me);
        if (!c) return false;
        c->game_object().send("gohome");
        return true;
    });
}

}  // namespace game
