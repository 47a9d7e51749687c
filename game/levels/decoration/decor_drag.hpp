#pragma once
#include "game/levels/common/level_drag.hpp"

namespace game {

// A sticker on the sheet: it follows the finger at its own depth, shows its mark half clear
// while held and sticks the moment it comes within 0.4 of the mark; let go anywhere else, it
// jumps back onto the sheet.
class DecorDrag : public LevelDrag {
public:
    static constexpr float kPlaceDistance = 0.4f;

    static void reflect_class();

    // The sticker's mark, shown or not: it shows only while the sticker is held.
    [[nodiscard]] std::optional<eng::Vec3> hint_target() const override;

protected:
    void press_steps() override;
    [[nodiscard]] float drag_z() const override { return current_z(); }
    [[nodiscard]] bool placed(eng::Vec3 target) override;
    void on_placed() override;
    void release_steps() override;
};

}  // namespace game
