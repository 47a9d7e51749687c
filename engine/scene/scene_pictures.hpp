#pragma once
#include <string>
#include <vector>

#include "engine/base/math.hpp"

namespace eng {

struct SceneData;

// A picture a scene shows as it opens, as far as its file tells: a sprite (or a material) a
// component of a shown object names, the object's scale along its parents, and the component's
// "drawSize" (a material's quad: "size") when it has one, else zero: the sprite's own size.
struct ScenePicture {
    std::string sprite;
    std::string material;  // instead of a sprite
    Vec2 scale{1, 1};
    Vec2 draw_size{};
};

struct ScenePictures {
    float camera_size = 5.0f;  // the main camera's orthographic size (half the visible height)
    std::vector<ScenePicture> sprites;
    // Those of objects hidden as it opens (an intro panel, a next button): made ahead too, so
    // they are ready when shown, but the load does not wait for them.
    std::vector<ScenePicture> hidden;
};

// For making a scene's pictures before it is loaded; what its code changes once it runs is not
// known here, and is made when it is drawn, as ever.
[[nodiscard]] ScenePictures scene_pictures(const SceneData& scene);

}  // namespace eng
