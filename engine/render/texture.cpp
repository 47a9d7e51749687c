#include "engine/render/texture.hpp"

#include <SDL.h>

#include <atomic>
#include <string>

#include "engine/base/frame_trace.hpp"

namespace eng {

bool upload_texture(SDL_Renderer* renderer, SDL_Surface* surface, Texture& out) {
    TracePhase p("upload");
    if (FrameTrace::on()) FrameTrace::note("upload " + std::to_string(surface->w) + "x" + std::to_string(surface->h));
    // Numbered apart from the SDL pointer, which a later texture may reuse.
    static std::atomic<std::uint64_t> uploads{0};
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetSurfaceBlendMode(surface, &mode);
    out.opaque = mode == SDL_BLENDMODE_NONE;
    out.texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!out.texture) return false;
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
    out.serial = ++uploads;
    out.width = surface->w;
    out.height = surface->h;
    return true;
}

void mark_if_opaque(SDL_Surface& s) {
    if (!s.format || s.format->BytesPerPixel != 4 || !s.format->Amask) return;
    const Uint32 alpha = s.format->Amask;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if ((row[x] & alpha) != alpha) return;
    }
    SDL_SetSurfaceBlendMode(&s, SDL_BLENDMODE_NONE);
}

void destroy_texture(Texture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
}

}  // namespace eng
