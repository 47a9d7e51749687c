#include "engine/render/renderable.hpp"

#include "engine/core/game_object.hpp"

namespace eng {

float Renderable::depth() const { return transform().position().z; }

}  // namespace eng
