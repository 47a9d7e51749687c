#pragma once

union SDL_Event;

namespace eng {

class EngineCore;

// Sizes a window event is read against: SDL reports the mouse in window points and fingers in
// 0..1 of the window; the engine wants output pixels (more than points on HiDPI screens).
struct EventScale {
    int window_w = 1200, window_h = 800;
    int output_w = 1200, output_h = 800;
};

// What an event asks of the window itself, beyond what goes into the engine.
struct WindowRequests {
    bool quit = false;
    bool toggle_fullscreen = false;
    bool resized = false;
    bool textures_lost = false;
};

// Turns one SDL event into input events, pause changes and window requests. Touches arrive
// only as touches and the mouse only as the mouse: synthetic copies of either are dropped.
void translate_event(const SDL_Event& event, EngineCore& engine, const EventScale& scale, WindowRequests& out);

}  // namespace eng
