#include "engine/render/screenshot.hpp"

#include <memory>

#include "engine/render/offscreen_canvas.hpp"

namespace eng {

bool save_screenshot(EngineCore& engine, const std::string& png_path, std::string* error) {
    // One canvas for the run: the software renderer needs no video subsystem, so nothing here
    // depends on SDL_Init or a display and the dummy video driver is never needed.
    static std::unique_ptr<OffscreenCanvas> canvas;
    if (!canvas) canvas = std::make_unique<OffscreenCanvas>(kScreenshotWidth, kScreenshotHeight);
    if (!canvas->ok()) {
        if (error) *error = canvas->error();
        return false;
    }
    canvas->render(engine);
    return canvas->save_png(png_path, error);
}

}  // namespace eng
