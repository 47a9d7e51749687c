#pragma once
#include <span>

#include "game/levels/common/drag_roles.hpp"

namespace game {

namespace lawn {
struct Lane;
}

// The lawn level's drag, with a role per tag. A mower ("Cutter") slides along its lane, only
// forwards, eases towards the finger (and catches up with a finger held still) and drives off
// once past the lane's end, or when let go with most of its lane mown; a piece of
// equipment ("Slices") follows the finger and is placed within 0.5 of its mark. Anything else
// stays where it is.
class GroundDrag : public RoleDrag<GroundDrag> {
public:
    static constexpr float kPlaceDistance = 0.5f;

    GroundDrag() : RoleDrag(roles()) {}
    static void reflect_class();

    // A mower goes to the end of the lane being mown; a piece to its mark.
    [[nodiscard]] std::optional<eng::Vec3> hint_target() const override;

private:
    static std::span<const Role> roles();

    // Mower: one drag frame in its lane; `moved_` says whether the finger led it forwards.
    void mow(eng::Vec3 target);
    [[nodiscard]] bool past_lane_end(eng::Vec3 target);
    void finish_lane();
    void finish_if_nearly_done();  // on release

    // Piece of equipment.
    [[nodiscard]] bool near_its_mark(eng::Vec3 target);
    void place_piece();

    const lawn::Lane* lane_ = nullptr;  // the lane this frame's move was in
    bool moved_ = false;
};

}  // namespace game
