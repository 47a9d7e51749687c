#pragma once
#include <string>

namespace eng {

class EngineCore;

inline constexpr int kScreenshotWidth = 1200;
inline constexpr int kScreenshotHeight = 800;

// Renders the engine's current frame at 1200x800 with the software renderer and writes it as a
// PNG. Works with no display. The canvas and its textures are kept between shots, so a run of
// shots rasterises each sprite once. Returns false and fills `error` when it cannot.
bool save_screenshot(EngineCore& engine, const std::string& png_path, std::string* error = nullptr);

}  // namespace eng
