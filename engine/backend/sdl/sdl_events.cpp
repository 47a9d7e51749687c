/*
 * Sorts one SDL event into up to three results: an InputEvent queued on the engine's Input
 * subsystem, a change of the pause state, or a flag in the caller's WindowRequests. Positions are
 * converted with the sizes the caller passes, so those must match the window at the time of the
 * event. Flags are set here and not cleared, so one WindowRequests can gather the wishes of a
 * whole batch.
 */
#include "engine/backend/sdl/sdl_events.hpp"

#include <SDL.h>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"

namespace eng {
namespace {

// With a window 1200 points wide and an output of 2400 pixels, sx is 2 and x = 300 becomes 600. A
// window size of zero falls back to a factor of 1 instead of dividing by zero.
Vec2 mouse_pixels(int x, int y, const EventScale& s) {
    const float sx = s.window_w > 0 ? static_cast<float>(s.output_w) / static_cast<float>(s.window_w) : 1.0f;
    const float sy = s.window_h > 0 ? static_cast<float>(s.output_h) / static_cast<float>(s.window_h) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

Vec2 finger_pixels(float x, float y, const EventScale& s) {
    return {x * static_cast<float>(s.output_w), y * static_cast<float>(s.output_h)};
}

// Mouse and back-key events keep the default finger of -1; only touches pass an id.
void queue(EngineCore& engine, InputEvent::Type type, Vec2 at, std::int64_t finger = -1) {
    InputEvent e;
    e.type = type;
    e.position = at;
    e.finger = finger;
    engine.subsystem<Input>().queue(e);
}

}  // namespace

void translate_event(const SDL_Event& ev, EngineCore& engine, const EventScale& scale, WindowRequests& out) {
    using T = InputEvent::Type;
    switch (ev.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            engine.set_paused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.set_paused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                // A minimized window resumes when focus comes back; being restored has no case of
                // its own.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    engine.set_paused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.set_paused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    out.resized = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            out.textures_lost = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The finger events already queue this press, so the mouse copy SDL makes of a touch
            // must be dropped here.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            queue(engine, ev.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                  mouse_pixels(ev.button.x, ev.button.y, scale));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            queue(engine, T::PointerMove, mouse_pixels(ev.motion.x, ev.motion.y, scale));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Touches SDL makes up from the mouse would press everything twice.
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            queue(engine,
                  ev.type == SDL_FINGERDOWN     ? T::TouchBegan
                  : ev.type == SDL_FINGERMOTION ? T::TouchMoved
                                                : T::TouchEnded,
                  finger_pixels(ev.tfinger.x, ev.tfinger.y, scale), static_cast<std::int64_t>(ev.tfinger.fingerId));
            break;
        case SDL_KEYDOWN:
            // A held key keeps sending key-down events. Taking only the first means holding F11
            // asks for one switch and holding Escape queues one BackKey.
            if (ev.key.repeat) break;
            if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK ||
                ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                queue(engine, T::BackKey, {});
            else if (ev.key.keysym.sym == SDLK_F11)
                out.toggle_fullscreen = true;
            break;
        default:
            break;
    }
}

}  // namespace eng
