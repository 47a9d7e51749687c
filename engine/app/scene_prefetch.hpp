#pragma once
#include "engine/base/screen.hpp"
#include "engine/scene/scene_pictures.hpp"

namespace eng {

class TextureCache;

// Asks the workers for a scene's pictures at the size its camera will draw them in `viewport`,
// before the scene is loaded; true once all of them are made.
[[nodiscard]] bool prefetch_scene_pictures(const ScenePictures& scene, TextureCache& textures, const Viewport& viewport);

}  // namespace eng
