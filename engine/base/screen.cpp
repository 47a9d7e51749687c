/*
 * Fits a picture of fixed aspect into the window, centred between bars, and encodes text for URLs.
 * Screen::set_output_size() recomputes the viewport from the new window size through letterbox().
 */
#include "engine/base/screen.hpp"

#include <algorithm>

namespace eng {

Viewport Viewport::letterbox(float window_w, float window_h, float aspect) {
    Viewport vp;
    if (window_w <= 0 || window_h <= 0) return vp;
    // At aspect 1.5, a 1600x800 window is too wide: the picture is 1200x800 with x = 200. A
    // 1200x1000 window is too tall: 1200x800 with y = 100.
    if (window_w / window_h > aspect) {
        vp.height = window_h;
        vp.width = window_h * aspect;
        vp.x = (window_w - vp.width) / 2;
        vp.y = 0;
    } else {
        vp.width = window_w;
        vp.height = window_w / aspect;
        vp.x = 0;
        vp.y = (window_h - vp.height) / 2;
    }
    return vp;
}

Vec2 Viewport::clamp(Vec2 p) const { return {std::clamp(p.x, x, x + width), std::clamp(p.y, y, y + height)}; }

void Screen::set_output_size(int width, int height) {
    window_width = width;
    window_height = height;
    viewport = Viewport::letterbox(static_cast<float>(width), static_cast<float>(height), 1.5f);
}

std::string percent_encode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 0x80 up give a valid table index below: 0xC3 becomes "%C3".
    for (unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace eng
