/*
 * Reads and writes a single colour on an object's mesh renderer or, failing that, its sprite; both
 * functions test in that order, so a read finds the colour last set.
 */
#include "game/frontend/skin_tint.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/sprite.hpp"

namespace game {

void set_skin_tint(eng::GameObject& skin, eng::Color color) {
    if (auto* mesh = skin.try_get<eng::MeshRenderer>()) {
        mesh->color = color;
        return;
    }
    skin.get<eng::Sprite>().color = color;
}

eng::Color skin_tint(const eng::GameObject& skin) {
    if (auto* mesh = skin.try_get<eng::MeshRenderer>()) return mesh->color;
    return skin.get<eng::Sprite>().color;
}

}  // namespace game
