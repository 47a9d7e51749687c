#pragma once
#include "game/levels/common/level_drag.hpp"
#include "game/levels/common/open_rect.hpp"

namespace game {

// The basket's drag, added once both pods are cut. While held it is drawn above everything of
// the level, with the pod halves between its back and its front weave, and the truck's hint
// shows. Entering the truck's loading area loads it at once: it rides into the truck's bed,
// shrinks and stays shown there, and the finale follows.
class TruckLoadDrag : public LevelDrag {
public:
    // Open: a basket exactly on an edge is not in.
    static constexpr OpenRect kLoadingArea{2.23f, 4.14f, -0.62f, 0.9f};
    static constexpr eng::Vec2 kLoadedAt{2.96f, -1.22f};
    static constexpr float kLoadedScale = 0.4f;
    static constexpr float kLoadSpeed = 4.0f;
    static constexpr int kHeldBasketOrder = 48, kHeldPodOrder = 49, kHeldFrontOrder = 50;

    TruckLoadDrag();
    static void reflect_class();

    // The middle of the truck's loading area, where a basket let go loads.
    [[nodiscard]] std::optional<eng::Vec3> hint_target() const override;

protected:
    void press_steps() override;
    [[nodiscard]] bool placed(eng::Vec3 target) override;
    void on_placed() override;
    void release_steps() override;

private:
    // The basket's front weave at `front`, both halves of both pods at `pods`.
    void set_layers(int front, int pods);
};

}  // namespace game
