/*
 * Moves finished surfaces to the render device and works out beforehand which of their pixels need
 * no blending. measure_opacity leaves its result on the surface itself, as a blend mode of none or
 * as a clip rectangle, and upload_texture later copies that into the Texture. Measuring therefore
 * has to come before the upload.
 */
#include "engine/render/texture.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "engine/base/frame_trace.hpp"

namespace eng {

bool upload_texture(SDL_Renderer* renderer, SDL_Surface* surface, Texture& out, bool measured) {
    TracePhase p("upload");
    if (FrameTrace::on()) FrameTrace::note("upload " + std::to_string(surface->w) + "x" + std::to_string(surface->h));
    // Numbered apart from the SDL pointer, which a later texture may reuse.
    static std::atomic<std::uint64_t> uploads{0};
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceBlendMode(surface, &mode);
    out.opaque = mode == SDL_BLENDMODE_NONE;
    // Only a measured surface carries a solid area in its clip rectangle; on others it normally
    // covers the whole surface and would pass for solid.
    if (measured && !out.opaque) {
        SDL_Rect solid;
        SDL_GetClipRect(surface, &solid);
        // The far edges are exclusive: a clip at x 3 with width 4 gives x0 3 and x1 7.
        out.solid = {solid.x, solid.y, solid.x + solid.w, solid.y + solid.h};
    }
    out.texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!out.texture) return false;
    // SDL gives the texture the surface's blend mode, which is none for an opaque one, so blending
    // is set again here.
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    out.serial = ++uploads;
    out.width = surface->w;
    out.height = surface->h;
    return true;
}

namespace {

// Solid rectangles smaller than this are not worth the extra copies that draw them apart.
constexpr long kMinSolidPixels = 64 * 64;

// The biggest rectangle of opaque pixels among those that span the middle column: each row's run
// of opaque pixels through it, and the band of rows whose runs overlap the most.
SDL_Rect solid_rect(const SDL_Surface& s, Uint32 alpha) {
    const int mid = s.w / 2;
    std::vector<int> left(static_cast<std::size_t>(s.h)), right(static_cast<std::size_t>(s.h));
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        // A row whose middle pixel is not fully opaque keeps an empty run, which ends any band
        // reaching it.
        int l = mid, r = mid;
        if ((row[mid] & alpha) == alpha) {
            while (l > 0 && (row[l - 1] & alpha) == alpha) --l;
            r = mid + 1;
            while (r < s.w && (row[r] & alpha) == alpha) ++r;
        }
        left[static_cast<std::size_t>(y)] = l, right[static_cast<std::size_t>(y)] = r;
    }
    SDL_Rect best{0, 0, 0, 0};
    long best_area = 0;
    // Stops once even full-width rows from here down could not beat the best area.
    for (int y0 = 0; y0 < s.h && static_cast<long>(s.w) * (s.h - y0) > best_area; ++y0) {
        int l = 0, r = s.w;
        for (int y1 = y0; y1 < s.h; ++y1) {
            // Adding a row can only narrow the band. In a surface 10 wide, runs 2-8, 3-9 and 3-7
            // (end exclusive) give areas 6, 10 and 12 from the top row, so the best is 4 wide and
            // 3 high.
            l = std::max(l, left[static_cast<std::size_t>(y1)]), r = std::min(r, right[static_cast<std::size_t>(y1)]);
            // Gives up when this width, kept down to the last row, would not beat the best.
            if (r <= l || static_cast<long>(r - l) * (s.h - y0) <= best_area) break;
            const long area = static_cast<long>(r - l) * (y1 - y0 + 1);
            if (area > best_area) best_area = area, best = {l, y0, r - l, y1 - y0 + 1};
        }
    }
    return best_area >= kMinSolidPixels ? best : SDL_Rect{0, 0, 0, 0};
}

}  // namespace

void measure_opacity(SDL_Surface& s) {
    if (s.w <= 0 || s.h <= 0) return;
    const Uint32 alpha = kAlphaMask;
    bool all = true;
    for (int y = 0; y < s.h && all; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if ((row[x] & alpha) != alpha) {
                all = false;
                break;
            }
    }
    if (all) {
        SDL_SetSurfaceBlendMode(&s, SDL_BLENDMODE_NONE);
        return;
    }
    const SDL_Rect solid = solid_rect(s, alpha);
    SDL_SetClipRect(&s, &solid);
}

void destroy_texture(Texture& t) {
    // Clearing the pointer makes a second call on the same Texture do nothing.
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
}

}  // namespace eng
