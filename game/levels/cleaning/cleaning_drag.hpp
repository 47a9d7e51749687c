#pragma once
#include <span>

#include "game/levels/common/drag_roles.hpp"

namespace game {

// The cleaning level's drag. A piece of trash ("Slices") drops into the dustbin the moment it is
// inside the bin's mouth, still held; the sixth sends the bin away and opens the slide. The
// water gun squirts and the cleaner sprays while held; whether a tool has done its job is the
// equipment's business (SlideSponge). Every release stops the spray and rub sounds.
class CleaningDrag : public RoleDrag<CleaningDrag> {
public:
    static constexpr int kBinFull = 6;

    CleaningDrag() : RoleDrag(roles()) {}
    static void reflect_class();

    // The open rectangle of world positions over the bin's mouth.
    [[nodiscard]] static bool in_bin_mouth(eng::Vec3 world);

    // Trash goes to the bin's mouth; a tool onto the equipment the camera has zoomed in on.
    [[nodiscard]] std::optional<eng::Vec3> hint_target() const override;

protected:
    void release_steps() override;

private:
    static std::span<const Role> roles();

    // Trash.
    void lift_trash();
    [[nodiscard]] bool over_bin(eng::Vec3 target);
    void drop_in_bin();
    void put_trash_down();
    // Water gun.
    void show_jet();
    void squirt();
    void hide_jet();
    // Cleaner spray.
    void spray();
    void stop_spray();
};

}  // namespace game
