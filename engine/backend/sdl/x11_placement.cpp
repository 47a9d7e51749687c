#include "engine/backend/sdl/x11_placement.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

namespace eng {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Looked up in the X library SDL's X11 driver has loaded, so the game links no X library of its
// own and runs the same where there is none.
struct Xlib {
    using GetGeometry = int (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    using MoveResize = int (*)(Display*, ::Window, int, int, unsigned, unsigned);
    using Raise = int (*)(Display*, ::Window);
    using Sync = int (*)(Display*, int);
    GetGeometry get_geometry = nullptr;
    MoveResize move_resize = nullptr;
    Raise raise = nullptr;
    Sync sync = nullptr;

    static const Xlib* get() {
        static const Xlib lib = [] {
            Xlib l;
            void* so = SDL_LoadObject("libX11.so.6");
            if (!so) return l;
            l.get_geometry = reinterpret_cast<GetGeometry>(SDL_LoadFunction(so, "XGetGeometry"));
            l.move_resize = reinterpret_cast<MoveResize>(SDL_LoadFunction(so, "XMoveResizeWindow"));
            l.raise = reinterpret_cast<Raise>(SDL_LoadFunction(so, "XRaiseWindow"));
            l.sync = reinterpret_cast<Sync>(SDL_LoadFunction(so, "XSync"));
            return l;
        }();
        return lib.get_geometry && lib.move_resize && lib.raise && lib.sync ? &lib : nullptr;
    }
};

bool x11_of(SDL_Window* window, Display*& display, ::Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr;
}

}  // namespace

std::optional<WindowBox> x11_window_box(SDL_Window* window) {
    const Xlib* x = Xlib::get();
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!x || !x11_of(window, display, xwindow)) return std::nullopt;
    ::Window root = 0;
    int left = 0, top = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!x->get_geometry(display, xwindow, &root, &left, &top, &w, &h, &border, &depth)) return std::nullopt;
    return WindowBox{left, top, static_cast<int>(w), static_cast<int>(h)};
}

bool x11_place_window(SDL_Window* window, const WindowBox& box) {
    const Xlib* x = Xlib::get();
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!x || !x11_of(window, display, xwindow) || box.width <= 0 || box.height <= 0) return false;
    x->move_resize(display, xwindow, box.x, box.y, static_cast<unsigned>(box.width), static_cast<unsigned>(box.height));
    x->raise(display, xwindow);
    x->sync(display, 0);
    // SDL reads the window's new place now, before anything else moves it: read late, behind a
    // later change, it would take the window for this size again.
    SDL_PumpEvents();
    return true;
}

#else

std::optional<WindowBox> x11_window_box(SDL_Window*) { return std::nullopt; }
bool x11_place_window(SDL_Window*, const WindowBox&) { return false; }

#endif

}  // namespace eng
