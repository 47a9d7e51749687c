#pragma once
#include <cstdint>

#include "engine/base/math.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

enum class TextAlign { Left, Center, Right };

// One picture on the render device.
struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels of the raster
    Vec2 size_units;            // sprites: the natural size in world units
    std::uint64_t serial = 0;   // each upload its own number, never reused; 0 for one made elsewhere
    bool opaque = false;        // every pixel fully opaque: drawn straight, it need not blend
};

// Looks at every pixel of a 32-bit surface with alpha once it is made (on the thread that made it):
// one with no pixel short of fully opaque is set to draw without blending, which the upload reads.
void mark_if_opaque(SDL_Surface& surface);

// Uploads a surface (kept by the caller) into `out`: blended, linear scaling, a serial of its own,
// opaque when the surface draws without blending. False when the device would not take it.
bool upload_texture(SDL_Renderer* renderer, SDL_Surface* surface, Texture& out);
void destroy_texture(Texture& t);

}  // namespace eng
