#pragma once
#include "game/levels/common/level_drag.hpp"

namespace game {

namespace lawn {
struct Lane;
}

// The lawn level's drag, told apart by tag. A mower ("Cutter") slides along its lane, only
// forwards, eases towards the finger and drives off once past the lane's end; a piece of
// equipment ("Slices") follows the finger and is placed within 0.5 of its mark.
class GroundDrag : public LevelDrag {
public:
    static constexpr float kPlaceDistance = 0.5f;
    static constexpr int kHeldOrder = 55;

    static void reflect_class();

protected:
    void press_steps() override;
    void follow(eng::Vec3 target) override;
    [[nodiscard]] bool placed(eng::Vec3 target) override;
    void on_placed() override;
    [[nodiscard]] bool returns_on_release() const override;
    void release_steps() override;

private:
    [[nodiscard]] bool is_mower() const;
    [[nodiscard]] bool is_piece() const;
    // One drag frame of a mower in its lane; false when the finger does not lead it forwards.
    bool mow(eng::Vec3 target);
    void finish_lane();
    void place_piece();

    const lawn::Lane* lane_ = nullptr;  // the lane this frame's move was in
    bool moved_ = false;
};

}  // namespace game
