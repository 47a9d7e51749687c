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
    struct { int x0 = 0, y0 = 0, x1 = 0, y1 = 0; } solid;  // pixels inside which all are opaque (may be none)
};

// Looks at every pixel of a 32-bit surface with alpha once it is made (on the thread that made it):
// one with no pixel short of fully opaque is set to draw without blending, and any other keeps in
// its clip rectangle a big rectangle of its pixels that are all opaque (or an empty one). The
// upload of a surface so measured reads both: a surface's clip rectangle only bounds blits into
// it, and none is made into a surface once it is rasterised.
// The surface must be 32-bit pixels with alpha in the top byte (`kAlphaMask`), as the SVG
// rasteriser makes them: its format, which SDL shares between threads, is not read here.
inline constexpr std::uint32_t kAlphaMask = 0xff000000u;
void measure_opacity(SDL_Surface& surface);

// Uploads a surface (kept by the caller) into `out`: blended, linear scaling, a serial of its own,
// opaque when the surface draws without blending. False when the device would not take it.
bool upload_texture(SDL_Renderer* renderer, SDL_Surface* surface, Texture& out, bool measured = false);
void destroy_texture(Texture& t);

}  // namespace eng
