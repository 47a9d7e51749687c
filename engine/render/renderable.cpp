#include "engine/render/renderable.hpp"

#include "engine/core/game_object.hpp"

namespace eng {

float Renderable::depth() const { return transform().position().z; }

Vec2 sprite_local_size(const GameObject&) { return {0, 0}; }

}  // namespace eng
