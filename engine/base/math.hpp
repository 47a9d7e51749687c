/*
 * Small float value types for points and colours with the arithmetic on them; everything is passed
 * by value and keeps no state.
 */
#pragma once
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Compares the floats exactly, with no tolerance, so results reached by different arithmetic
    // may count as different.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Multiplies axis by axis: (1, 2, 3) scaled by (2, 2, 0) gives (2, 4, 0).
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

struct Color {
    // A default colour is opaque white.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float deg_to_rad(float d) { return d * kPi / 180.0f; }

// Rotates a point about the z axis, in degrees.
inline Vec2 rotate_z(Vec2 p, float degrees) {
    // Positive angles turn +x towards +y: (1, 0) by 90 degrees comes out as about (0, 1).
    const float r = deg_to_rad(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// `t` is not clamped, so lerp(0, 10, 1.5) runs past the end to 15.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace eng
