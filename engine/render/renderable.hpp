#pragma once
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/screen.hpp"

struct SDL_Renderer;

namespace eng {

class Camera;
class TextureCache;

// What one draw call needs: where the picture goes and how world units map to its pixels.
struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    const Camera* camera = nullptr;
    Viewport viewport;
    float pixels_per_unit = 80;
    TextureCache* textures = nullptr;
    double time = 0;  // game time, for effects that animate while drawing
};

// Anything the renderer draws: sprites, text, particles, meshes. Drawn by sorting order, then
// by depth (larger z is farther away and drawn first), then in scene order.
class Renderable : public Component {
public:
    int sorting_order = 0;
    virtual void draw(RenderContext& ctx) = 0;
    virtual float depth() const;
    // The drawn size in the object's local units, for colliders sized from the picture;
    // (0, 0) for renderables without one.
    virtual Vec2 local_size() const { return {0, 0}; }

    // Registers the abstract base with "sortingOrder"; safe to call more than once, so every
    // renderable class can call it before `inherits<Renderable>()`.
    static void reflect_class();
};

// The object's sprite size in local units, for colliders sized from their sprite; (0, 0) when
// it has none.
Vec2 sprite_local_size(const class GameObject& obj);

}  // namespace eng
