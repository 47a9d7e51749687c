#pragma once
#include <optional>

struct SDL_Window;

namespace eng {

// The window as the X server has it, apart from what SDL believes. On X11 a full-screen request
// is carried out by the window manager; with none (a kiosk, a bare tablet) nobody does it, and
// SDL takes the window to be the whole screen while it stays as it was.
struct WindowBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window's real size, where SDL runs on X11; nothing elsewhere.
[[nodiscard]] std::optional<WindowBox> x11_window_box(SDL_Window* window);
// Moves and sizes the window, and raises it, as a window manager would. False where it cannot.
bool x11_place_window(SDL_Window* window, const WindowBox& box);

}  // namespace eng
