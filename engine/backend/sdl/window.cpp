/*
 * Owns the SDL window and its renderer, and keeps them in step with the engine's screen state.
 * Each frame, pump() feeds SDL events to the engine and gathers requests, then render() applies
 * the wanted full screen and cursor state before it draws and presents. Full screen is a request
 * compared with what the window last achieved, so either the game or the player can ask for it.
 * After size or mode changes, settle_placement() brings SDL's view and the actual X11 window back
 * together.
 */
#include "engine/backend/sdl/window.hpp"

#include <SDL.h>

#include "engine/backend/sdl/sdl_events.hpp"
#include "engine/base/log.hpp"
#include "engine/base/frame_trace.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng {
namespace {

// These are read when the window is made, so they go first.
void set_device_hints() {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // With this set, Android's back button arrives as a key event instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // With both set to 0, SDL does not make mouse events out of touches or touches out of the
    // mouse, so one tap is not counted twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

std::string no_display(const std::string& why) {
    return "cannot open a window (" + why + "); without a display run with --headless";
}

}  // namespace

// Returns null with `error` filled in on failure. The Window exists from the start, so an early
// return lets its destructor undo exactly the steps that had succeeded.
std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error,
                                     std::unique_ptr<Renderer> early) {
    set_device_hints();
    std::unique_ptr<Window> w(new Window());
#if defined(__linux__) && !defined(__ANDROID__)
    // Without either variable SDL would probe every driver (noisily) and settle on "offscreen".
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = no_display("no display: DISPLAY and WAYLAND_DISPLAY are not set");
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = no_display(SDL_GetError());
        return nullptr;
    }
    // Set only after a successful start, so the destructor's quit matches one init.
    w->video_started_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // These drivers "succeed" with nothing on screen; a window there would show no one anything.
    if (name == "dummy" || name == "offscreen" || name == "evdev") {
        error = no_display("no display: SDL could only start its \"" + name + "\" video driver");
        return nullptr;
    }
    // Software means no GPU at all: SDL would otherwise probe GL to back the window's pixels.
    if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    else SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) {
        error = no_display(SDL_GetError());
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    // A full-screen start counts as the player's choice and overrides the engine's value at each
    // render. Otherwise chosen_ is left alone, and the engine's own setting decides.
    if (options.fullscreen) w->chosen_ = true;
    w->placement_due_ = options.fullscreen;
    // Somewhere to return to if the window starts in full screen and has never had a windowed
    // position.
    w->windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software) w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Reached when software was asked for or the accelerated renderer failed. The vsync flag is
    // not passed on here.
    if (!w->sdl_) w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdl_) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    // A renderer made before the window is attached to the new SDL renderer and kept; otherwise a
    // fresh one is built.
    if (early) {
        early->attach(w->sdl_);
        w->renderer_ = std::move(early);
    } else {
        w->renderer_ = std::make_unique<Renderer>(w->sdl_);
    }
    // Goes before the output size is read, since it may resize the window.
    w->settle_placement();
    SDL_GetRendererOutputSize(w->sdl_, &w->output_w_, &w->output_h_);
    return w;
}

Window::~Window() {
    renderer_.reset();  // textures before their renderer
    // Any of these may be missing after a failed open(), hence the checks. The SDL renderer goes
    // before the window it draws to.
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::refresh_size(EngineCore& engine) {
    int w = 0, h = 0;
    // A failed query or an empty size keeps the last good one, so the engine is not given a
    // zero-sized screen from here.
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    output_w_ = w;
    output_h_ = h;
    engine.screen().set_output_size(w, h);
}

void Window::settle_placement() {
    // No box means there is no X11 window to compare with, and SDL's own handling stands.
    const std::optional<WindowBox> real = x11_window_box(window_);
    if (!real) return;
    if (fullscreen_) {
        // Once for each request: a window manager that gave the screen otherwise is not fought.
        if (!placement_due_) return;
        // Cleared before the checks below, so the request is spent even if the bounds cannot be
        // read or already match.
        placement_due_ = false;
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) return;
        if (real->width == screen.w && real->height == screen.h) return;
        // Remembered because a window placed by hand must also be put back by hand when full
        // screen ends.
        if (x11_place_window(window_, {screen.x, screen.y, screen.w, screen.h})) placed_over_screen_ = true;
        return;
    }
    // In a window SDL's idea of its size follows the window there is.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (real->width != w || real->height != h) SDL_SetWindowSize(window_, real->width, real->height);
}

void Window::set_fullscreen(bool on) {
    if (on) {
        // Has to be read before the switch; afterwards SDL would report the full-screen box.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        error_log(std::string("full screen could not be changed: ") + SDL_GetError());
        // fullscreen_ keeps its old value, so while the request stands the next render sees the
        // difference and tries again.
        return;
    }
    fullscreen_ = on;
    placement_due_ = on;
    if (!on && placed_over_screen_) {
        // Nobody else puts it back either; SDL has lost its window size by now.
        placed_over_screen_ = false;
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    settle_placement();
}

// Runs once for each new engine, told apart by address, and gives it the window's present state.
// Both pump() and render() call it, so either may come first.
void Window::adopt(EngineCore& engine) {
    if (adopted_ == &engine) return;
    adopted_ = &engine;
    engine.screen().fullscreen = fullscreen_;
    refresh_size(engine);
}

bool Window::pump(EngineCore& engine) {
    adopt(engine);
    // Installed only if the slot is empty, so an opener set elsewhere is kept.
    if (!engine.screen().url_opener)
        engine.screen().url_opener = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
    EventScale scale;
    SDL_GetWindowSize(window_, &scale.window_w, &scale.window_h);
    refresh_size(engine);
    scale.output_w = output_w_;
    scale.output_h = output_h_;

    WindowRequests req;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        translate_event(ev, engine, scale, req);
        // Handled inside the loop so that later events in the same batch are scaled by the new
        // size. The flag is then cleared, or each following event would repeat the work.
        if (req.resized) {
            settle_placement();
            SDL_GetWindowSize(window_, &scale.window_w, &scale.window_h);
            refresh_size(engine);
            scale.output_w = output_w_;
            scale.output_h = output_h_;
            req.resized = false;
        }
    }
    // Only records the choice; the window itself changes in apply_screen_requests() at the next
    // unpaused render.
    if (req.toggle_fullscreen) {
        chosen_ = !fullscreen_;
        engine.screen().fullscreen = *chosen_;
    }
    if (req.textures_lost) renderer_->textures().reset();
    // False tells the caller to stop, whether the window or the game asked for it.
    return !req.quit && !engine.screen().quit_requested;
}

void Window::apply_screen_requests(EngineCore& engine) {
    Screen& s = engine.screen();
    // Once a choice exists it wins at each render, so a different value written by the game does
    // not last.
    if (chosen_) s.fullscreen = *chosen_;
    if (s.fullscreen != fullscreen_) {
        set_fullscreen(s.fullscreen);
        refresh_size(engine);
    }
    const int shown = s.cursor_visible ? 1 : 0;
    // Compared with the last state so SDL is called only on a change.
    if (shown != cursor_shown_) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        cursor_shown_ = shown;
    }
}

void Window::render(EngineCore& engine) {
    adopt(engine);
    // While paused nothing is drawn or presented, and screen requests wait too.
    if (engine.paused()) return;
    apply_screen_requests(engine);
    refresh_size(engine);
    {
        TracePhase p("draw");
        renderer_->draw(engine, engine.screen().viewport);
    }
    // Timed apart from drawing, whose scope has just closed, because with vsync on the present
    // call may spend its time waiting for the display.
    TracePhase p("present");
    SDL_RenderPresent(sdl_);
    ++presented_;
}

}  // namespace eng
