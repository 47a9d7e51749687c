#pragma once
#include "game/levels/common/level_drag.hpp"

namespace game {

// The repair level's drag, also used by the decoration level for its stickers. Told apart by
// tag: a part ("Slices") is placed within 0.5 of its mark, a rope piece ("Rope") within 0.4;
// anything else (the torch, the brush, a sticker the decoration places itself) only follows the
// finger. The object keeps its own depth while dragged, and distances are taken in 3D.
class RepairingDrag : public LevelDrag {
public:
    static constexpr float kPartDistance = 0.5f;
    static constexpr float kRopeDistance = 0.4f;
    static constexpr int kHeldOrder = 55;

    static void reflect_class();

protected:
    void press_steps() override;
    [[nodiscard]] float drag_z() const override { return current_z(); }
    [[nodiscard]] bool placed(eng::Vec3 target) override;
    void on_placed() override;
    void release_steps() override;
    void after_resume_steps() override;

private:
    [[nodiscard]] bool is_part() const;
    [[nodiscard]] bool is_rope_piece() const;
    void place_part();
    void place_rope_piece();
};

}  // namespace game
