#pragma once
#include <optional>
#include <span>

#include "game/levels/common/drag_roles.hpp"

namespace game {

// The repair level's drag, also used by the decoration level for its stickers. A part
// ("Slices") is placed within 0.5 of its mark, a rope piece ("Rope") within 0.4; the water gun
// shows its jet while held; anything else (the torch, the brush, a sticker the decoration
// places itself) only follows the finger. The object keeps its own depth while dragged, and
// distances are taken in 3D.
class RepairingDrag : public RoleDrag<RepairingDrag> {
public:
    static constexpr float kPartDistance = 0.5f;
    static constexpr float kRopeDistance = 0.4f;

    RepairingDrag() : RoleDrag(roles()) {}
    static void reflect_class();

    // A part or rope piece: its mark. The torch and the brush: where the tool goes to put its tip
    // on the nearest crack or patch of old paint still there.
    [[nodiscard]] std::optional<eng::Vec3> hint_target() const override;

protected:
    [[nodiscard]] float drag_z() const override { return current_z(); }
    void after_resume_steps() override;

private:
    static std::span<const Role> roles();
    bool part_near(eng::Vec3 target);
    bool rope_near(eng::Vec3 target);
    void place_part();
    void place_rope_piece();
    void show_jet();
    void show_mark_held_here();
};

}  // namespace game
