#pragma once
#include "engine/base/math.hpp"
#include "engine/base/screen.hpp"
#include "engine/core/visual.hpp"

struct SDL_Renderer;

namespace eng {

class Camera;
class TextureCache;
class DrawList;

// What one draw call needs: where the picture goes and how world units map to its pixels.
struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    const Camera* camera = nullptr;
    Viewport viewport;
    float pixels_per_unit = 80;
    TextureCache* textures = nullptr;
    double time = 0;  // game time, for effects that animate while drawing
    DrawList* calls = nullptr;  // where draw calls go; null: straight to `renderer`
};

// Anything the renderer draws: sprites, text, particles, meshes. Drawn by sorting order, then
// by depth (larger z is farther away and drawn first), then in scene order.
class Renderable : public Visual {
public:
    int sorting_order = 0;
    virtual void draw(RenderContext& ctx) = 0;
    // Asks the texture cache ahead for what this will draw, so no picture is made mid-play.
    // `shown` is false for objects hidden now, which may be shown later.
    virtual void prepare(RenderContext& /*ctx*/, bool /*shown*/) {}
    virtual float depth() const;
    // True when this frame's draw will cover the whole picture with opaque pixels, so nothing
    // drawn before it shows. Asks for nothing and makes nothing.
    [[nodiscard]] virtual bool covers_picture(RenderContext& /*ctx*/) { return false; }

    // Registers the abstract base with "sortingOrder"; safe to call more than once, so every
    // renderable class can call it before `inherits<Renderable>()`.
    static void reflect_class();
};

}  // namespace eng
