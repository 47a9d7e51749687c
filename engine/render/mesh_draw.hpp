#pragma once
#include <string>

#include "engine/base/math.hpp"

namespace eng {

struct Geometry;
struct RenderContext;
struct Texture;

// The picture of a sprite name through the frame's texture cache, rasterised for about
// `pixels_across` output pixels of width; null when there is none (no cache, an unknown name),
// and callers then draw untextured.
[[nodiscard]] const Texture* texture_for(RenderContext& ctx, const std::string& sprite, float pixels_across);

// One SDL_RenderGeometry call for all of `geometry` (positions already in output pixels).
void submit_geometry(RenderContext& ctx, const Texture* texture, const Geometry& geometry);

// An upright, unmirrored screen rectangle (output pixels, y down) filled with a picture
// repeated `tiling` times and moved by `offset`, as plain copies: one per repeat, cut at the
// wrap seams, their edges rounded once so neighbours meet without a gap. The software
// renderer copies several times faster than it fills textured triangles.
void copy_wrapped_rect(RenderContext& ctx, const Texture& texture, Vec2 top_left, Vec2 bottom_right, Vec2 tiling,
                       Vec2 offset, Color tint);

}  // namespace eng
