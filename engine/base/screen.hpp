#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/math.hpp"

namespace eng {

// Where the 3:2 picture sits inside the window, in output pixels (letterboxed). Headless runs
// use a virtual 1200x800 window.
struct Viewport {
    float x = 0, y = 0, width = 1200, height = 800;
    static Viewport letterbox(float window_w, float window_h, float aspect);

    // Whether a point is one of the picture's own pixels: from its left and top edges up to, not
    // including, its right and bottom ones (there the bar, or the window's end, begins).
    [[nodiscard]] bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // The nearest point of the picture, edges included.
    [[nodiscard]] Vec2 clamp(Vec2 p) const;
};

// What the game may ask for; it always asks for landscape-left, and forces it back from the others.
enum class Orientation { LandscapeLeft, LandscapeRight, Portrait };

// What the game asks of the device's screen and app: orientation, full screen, multi-touch,
// cursor, quitting and leaving for a link. The backend carries the requests out.
struct Screen {
    Orientation orientation = Orientation::LandscapeLeft;
    bool fullscreen = false;
    bool multi_touch = true;
    bool cursor_visible = true;
    bool quit_requested = false;
    Viewport viewport;                 // kept current by the backend
    int window_width = 1200, window_height = 800;  // output pixels

    // The window's drawable size, in output pixels: the picture is letterboxed into it.
    void set_output_size(int width, int height);
    std::vector<std::string> opened_urls;               // every link asked for, also when headless
    // Set by a window backend; says whether the system took the link (a browser is there).
    std::function<bool(const std::string&)> url_opener;

    void quit() { quit_requested = true; }
    // False when the link could not be opened: no system browser, or none at all headless.
    bool open_url(const std::string& url) {
        opened_urls.push_back(url);
        return url_opener && url_opener(url);
    }
};

// Percent-encodes a value for a URL query (RFC 3986 unreserved characters pass).
std::string percent_encode(const std::string& value);

}  // namespace eng
