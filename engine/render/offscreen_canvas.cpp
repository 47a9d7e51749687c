#include "engine/render/offscreen_canvas.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/engine.hpp"
#include "engine/render/png_file.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng {

OffscreenCanvas::OffscreenCanvas(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        error_ = std::string("cannot make an offscreen picture: ") + SDL_GetError();
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdl_);
    // A picture in memory is a screenshot or a test's: its pixels must not hang on worker timing.
    renderer_->textures().set_exact_sizes(true);
    // Its pixels stay as drawn, so a picture like the last one is already there.
    renderer_->set_skip_repeats(true);
}

OffscreenCanvas::~OffscreenCanvas() {
    renderer_.reset();  // its textures belong to the SDL renderer
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::render(EngineCore& engine) {
    if (!sdl_) return;
    const Viewport vp = Viewport::letterbox(static_cast<float>(width_), static_cast<float>(height_), 1.5f);
    renderer_->draw(engine, vp);
    SDL_RenderPresent(sdl_);
}

Color OffscreenCanvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
            static_cast<float>(v & 255) / 255.0f, 1.0f};
}

bool OffscreenCanvas::save_png(const std::string& path, std::string* error) {
    if (!surface_) {
        if (error) *error = error_;
        return false;
    }
    // Count from 1, so a canvas never drawn on still gets its blank picture encoded once.
    const std::uint64_t picture = renderer_->pictures_drawn() + 1;
    if (png_of_ != picture) {
        std::string why;
        png_of_ = 0;
        if (!encode_png(*surface_, png_, &why)) {
            if (error) *error = "cannot write " + path + ": " + why;
            return false;
        }
        png_of_ = picture;
    }
    return write_file_bytes(png_, path, error);
}

}  // namespace eng
