#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/sdl/x11_placement.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class EngineCore;
class Renderer;

struct WindowOptions {
    std::string title = "Playground Helper";
    int width = 1200, height = 800;  // window points; resizable
    bool fullscreen = false;
    bool vsync = true;
    bool software = false;  // SDL's software renderer instead of the GPU (for comparisons)
};

// The game's window on SDL: events in, the picture out. One per run.
class Window {
public:
    // Sets the device hints, opens the window and its renderer; null with `error` filled when it
    // cannot (no display: the message suggests --headless).
    // An `early` renderer (made without one, to prefetch while the window opens) is kept.
    [[nodiscard]] static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error,
                                                      std::unique_ptr<Renderer> early = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands every waiting SDL event to the engine (input, pause, resize, F11, device reset).
    // Returns false once the app should end (the window was closed, or the game quit).
    [[nodiscard]] bool pump(EngineCore& engine);
    // Draws the engine's frame and presents it; nothing while the game is paused. Carries out
    // the screen's full-screen and cursor requests first.
    void render(EngineCore& engine);

    Renderer& renderer() { return *renderer_; }
    SDL_Window* sdl_window() const { return window_; }
    SDL_Renderer* sdl_renderer() const { return sdl_; }
    [[nodiscard]] int output_width() const { return output_w_; }
    [[nodiscard]] int output_height() const { return output_h_; }
    [[nodiscard]] int presented_frames() const { return presented_; }

private:
    Window() = default;
    void refresh_size(EngineCore& engine);  // output pixels -> the engine's viewport
    // Makes SDL's idea of the window and the window agree: where no window manager carries out
    // a full-screen request, the window is put over the whole screen as SDL takes it to be; in a
    // window, SDL takes the size the window has. So what SDL draws for is the window there is.
    void settle_placement();
    // Into or out of full screen; out of one done here, back to where the window was.
    void set_fullscreen(bool on);
    void apply_screen_requests(EngineCore& engine);
    void adopt(EngineCore& engine);  // once: the engine's screen learns how the window was opened

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool video_started_ = false;
    bool fullscreen_ = false;
    // Full screen or not as the player chose (--fullscreen, F11): the game's own request, which
    // the menu makes for a phone's system bars, does not undo it.
    std::optional<bool> chosen_;
    bool placement_due_ = false;       // full screen asked for and not yet looked at
    bool placed_over_screen_ = false;  // full screen done here, for want of a window manager
    WindowBox windowed_{};             // where it was in a window, to go back to
    int cursor_shown_ = -1;  // unknown until the first render
    int output_w_ = 0, output_h_ = 0;
    int presented_ = 0;
    const EngineCore* adopted_ = nullptr;
};

}  // namespace eng
