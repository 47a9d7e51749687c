#pragma once
#include <array>
#include <string_view>

// The six lanes of the lawn, top to bottom. Odd lanes drive in on the right and are mown
// leftwards; even lanes drive in on the left and are mown rightwards. Positions are world units
// (the mowers' parent sits at the origin, so local and world agree).
namespace game::lawn {

struct Lane {
    std::string_view mower;
    float drive_in_x;          // CutterMov moves the mower (local x) here
    float drive_in_delay;      // seconds; the first mower comes at once
    bool leftwards;            // the mower only moves when the finger leads it this way
    float fraction_per_second;  // times the frame time: how far it eases towards the finger
    float min_x, max_x;         // x is held in here
    float y;                    // the lane line; the mower is kept on it
    float leave_x;              // past this (world x) the lane is done
    float drive_off_x;          // then it drives off to this local x
};

inline constexpr float kDriveInSpeed = 2.0f;
inline constexpr float kDriveOffSpeed = 3.0f;
inline constexpr float kCatchUpSpeed = 2.5f;   // least pace towards a finger held ahead (units/s)
inline constexpr float kFinishesItself = 0.9f;  // share of its lane mown past which a let-go mower goes on
inline constexpr int kLaneCount = 6;
inline constexpr int kMownLawn = kLaneCount + 1;  // Grass_Count once every lane is done

inline constexpr std::array<Lane, kLaneCount> kLanes{{
    {"CuttingMachine", 3.59f, 0.0f, true, 4.0f, -4.8f, 4.158f, 0.68f, -4.1f, -8.0f},
    {"CuttingMachine0", -3.74f, 1.5f, false, 1.0f, -3.98f, 4.78f, 0.131f, 4.33f, 7.0f},
    {"CuttingMachine1", 3.59f, 1.5f, true, 1.0f, -4.8f, 4.158f, -0.43f, -4.1f, -8.0f},
    {"CuttingMachine2", -3.74f, 1.5f, false, 1.0f, -3.98f, 4.78f, -1.043f, 4.33f, 7.0f},
    {"CuttingMachine3", 3.59f, 1.5f, true, 1.0f, -4.8f, 4.158f, -1.639f, -4.1f, -8.0f},
    {"CuttingMachine4", -3.74f, 1.5f, false, 1.0f, -3.98f, 4.78f, -2.2f, 4.33f, 7.0f},
}};

// Lane `number` (1 to 6), or nullptr for any other value.
[[nodiscard]] constexpr const Lane* lane(int number) {
    return number >= 1 && number <= kLaneCount ? &kLanes[static_cast<std::size_t>(number - 1)] : nullptr;
}

// How much of the lane lies behind a mower at world x: 0 where it drove in, 1 at the leaving point.
[[nodiscard]] constexpr float mown_share(const Lane& l, float x) { return (x - l.drive_in_x) / (l.leave_x - l.drive_in_x); }

// "Further in the lane's direction than x".
[[nodiscard]] constexpr bool ahead(const Lane& l, float x, float than) { return l.leftwards ? x < than : x > than; }

}  // namespace game::lawn
