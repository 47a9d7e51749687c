#pragma once
#include <array>
#include <optional>

#include "engine/base/math.hpp"
#include "engine/tween/easing.hpp"

// The three pieces of equipment of the cleaning level, in the order they are cleaned. Each has
// four tools in the controller's Drag (cleaner, sponge, water gun, cloth), a hint marker (its
// child of "Indicators"), where the camera goes when the child taps it, and where its tools
// slide in to.
namespace game::cleaning {

struct Stage {
    const char* equipment;     // scene object with TouchButton, trigger collider and SlideSponge
    const char* routine;       // the controller's routine its TouchButton starts
    int indicator;             // child of "Indicators" that points at it
    eng::Vec2 camera;          // camera object's local x, y once zoomed in
    float camera_speed;        // of that move
    eng::EaseType camera_ease;
    eng::Vec2 tool_point;      // local x, y a tool slides in to
    float tool_speed;
};

inline constexpr int kToolsPerStage = 4;
inline constexpr int kBinIndicator = 0;  // the dustbin marker, shown while a piece of trash is held

inline constexpr std::array<Stage, 3> kStages{{
    {"Slide", "Slide_Click", 1, {1.24f, 0.0f}, 1.0f, eng::EaseType::Spring, {3.48f, -1.01f}, 5.0f},
    {"SeeSaw", "SeeSaw_Click", 2, {-2.02f, -1.1f}, 1.0f, eng::EaseType::Spring, {-0.56f, -2.05f}, 8.0f},
    {"CandyShop", "CandyShop_Click", 3, {2.09f, 0.93f}, 1.5f, eng::EaseType::Linear, {2.05f, -0.169f}, 6.0f},
}};

inline constexpr int kToolCount = kToolsPerStage * static_cast<int>(kStages.size());

// The stage whose tools Drag[c] belongs to, or nothing past the last tool.
[[nodiscard]] constexpr const Stage* stage_of_tool(int c) {
    if (c < 0 || c >= kToolCount) return nullptr;
    return &kStages[static_cast<std::size_t>(c / kToolsPerStage)];
}

}  // namespace game::cleaning
