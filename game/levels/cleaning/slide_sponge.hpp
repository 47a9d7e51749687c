#pragma once
#include "engine/core/component.hpp"
#include "engine/base/math.hpp"

namespace eng {
class GameObject;
}

namespace game {

// On each piece of equipment, beside its trigger collider. While a tool is rubbed over it, the
// equipment's overlays fade a little on every frame the tool has moved; once a tool's fade is
// done the tool is put away and the controller hears of it. The cloth comes last: it zooms the
// camera out and then opens the next piece of equipment, or ends the level after the third.
//
// Overlays, the equipment's children in this order:
//   0 suds (one sprite)        up with the sponge, down with the water gun
//   1 mud (one sprite, shown)  down with the sponge
//   2 cleaner dabs (a group)   up with the cleaner, down with the sponge
//   3 water drops (a group)    up with the water gun, down with the cloth
class SlideSponge : public eng::Component {
public:
    // Each tool's local position at the last frame that counted here.
    eng::Vec3 posSponge{}, poscleaner{}, posWater{}, posCloth{};

    static constexpr float kFadePerSecond = 0.3f;
    static constexpr eng::Vec3 kParked{3.06f, -4.23f, 0.0f};

    static void reflect_class();

    void start() override;
    // Every frame of contact, the first one too.
    void on_trigger_enter(eng::Collider& other) override { rubbed_by(other); }
    void on_trigger_stay(eng::Collider& other) override { rubbed_by(other); }

    // One piece of equipment is clean. Runs when the zoom-out ends, after this component has
    // gone, so it holds nothing of it.
    static void Next_Do();

private:
    void rubbed_by(eng::Collider& other);
    // One counted frame of a tool: true when it faded, false when it completed its task.
    bool sponge(eng::GameObject& tool, float step);
    bool cleaner(eng::GameObject& tool, float step);
    bool water_gun(eng::GameObject& tool, float step);
    bool cloth(eng::GameObject& tool, float step);
    void equipment_clean(eng::GameObject& cloth);
};

}  // namespace game
