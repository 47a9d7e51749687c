#pragma once
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace eng {

// Slides the "_MainTex" offset of its MeshRenderer's shared material by `speed` (uv per second of
// game time), so every renderer sharing that material drifts together.
class TextureScroller : public Component {
public:
    Vec2 speed{0.02f, 0.0f};
    void update() override;
    static void reflect_class();
};

}  // namespace eng
