#pragma once
#include "engine/base/math.hpp"

namespace eng {
class GameObject;
}

namespace game {

// The tint of a level button's skinned picture. Our skinned sprite meshes are a MeshRenderer or,
// for flat art, a Sprite; either takes the colour. Throws eng::MissingError when it has neither.
void set_skin_tint(eng::GameObject& skin, eng::Color color);
[[nodiscard]] eng::Color skin_tint(const eng::GameObject& skin);

}  // namespace game
