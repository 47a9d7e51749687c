#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/render/png_file.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class EngineCore;
class Renderer;

// A picture in memory, drawn by SDL's software renderer: needs no display and no video
// subsystem, so headless runs and tests can render exactly what the window would show.
class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    [[nodiscard]] bool ok() const { return sdl_ != nullptr; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    // Draws the engine's current picture, letterboxed into the canvas. A picture whose draw calls
    // are all the same as the last one's is left as it is.
    void render(EngineCore& engine);
    // The colour of one pixel of the last picture (alpha is always 1).
    [[nodiscard]] Color pixel(int x, int y) const;
    // The last picture as a PNG file; the bytes are kept and written again while it stays the same.
    [[nodiscard]] bool save_png(const std::string& path, std::string* error);

    Renderer& renderer() { return *renderer_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::string error_;
    ByteBuffer png_;
    std::uint64_t png_of_ = 0;  // the picture png_ holds, by the renderer's count; 0 for none
};

}  // namespace eng
