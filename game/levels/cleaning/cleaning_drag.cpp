/*
 * Ties the draggable objects of the cleaning level to their press, drag, placing and release steps
 * through a table matched by tag or name. Trash is tested against a fixed rectangle over the bin,
 * and a piece that enters it raises the shared CleaningObj::binCount and leaves play. When the bin
 * is full, the first piece of equipment becomes tappable, which leads on to the controller's zoom
 * routines. For the tools, only the jet, the mist and the sounds are handled here.
 */
#include "game/levels/cleaning/cleaning_drag.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/levels/cleaning/cleaning_obj.hpp"
#include "game/levels/cleaning/cleaning_stages.hpp"
#include "game/levels/common/drag_registration.hpp"
#include "game/levels/common/open_rect.hpp"
#include "game/levels/common/stage.hpp"
#include "game/shell/sound.hpp"

namespace game {

namespace {
constexpr OpenRect kBinMouth{2.71f, 3.55f, -1.28f, -0.33f};
constexpr float kBinLeavesTo = 8.0f;  // local x, off the right of the playground
constexpr float kBinSpeed = 3.0f;
constexpr float kBinDelay = 1.0f;
}  // namespace

void CleaningDrag::reflect_class() { register_level_drag<CleaningDrag>("CleaningDrag"); }

std::span<const CleaningDrag::Role> CleaningDrag::roles() {
    // Static storage matters: the constructor hands the base a span over this table, which would
    // dangle if the array were a local.
    static constexpr Role kRoles[] = {
        {.match = RoleMatch::tag("Slices"),
         .press = &CleaningDrag::lift_trash,
         .placed = &CleaningDrag::over_bin,
         .on_placed = &CleaningDrag::drop_in_bin,
         .release = &CleaningDrag::put_trash_down},
        {.match = RoleMatch::named("WaterGun", "WaterGun1"),
         .press = &CleaningDrag::show_jet,
         .drag = &CleaningDrag::squirt,
         .release = &CleaningDrag::hide_jet},
        {.match = RoleMatch::named("Cleaner"), .drag = &CleaningDrag::spray, .release = &CleaningDrag::stop_spray},
        // The sponge and the cloth only follow the finger; their rubbing sound is the equipment's.
    };
    return kRoles;
}

bool CleaningDrag::in_bin_mouth(eng::Vec3 world) { return kBinMouth.contains(world); }

std::optional<eng::Vec3> CleaningDrag::hint_target() const {
    const float z = transform().position().z;
    // Trash is pointed at the middle of the bin's mouth: x (2.71 + 3.55) / 2 = 3.13 and y (-1.28 -
    // 0.33) / 2 = -0.805, at the piece's own depth.
    if (game_object().compare_tag("Slices"))
        return eng::Vec3{(kBinMouth.left + kBinMouth.right) / 2, (kBinMouth.bottom + kBinMouth.top) / 2, z};
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return std::nullopt;
    // The zoom has moved the camera onto the equipment, so its x and y serve as the target;
    // without a main camera there is no hint.
    const eng::Vec3 look = camera->transform().position();
    return eng::Vec3{look.x, look.y, z};
}

void CleaningDrag::release_steps() {
    // Whatever was let go: a finger lifted mid-scrub must not leave a sound running.
    sound::stop("SpraySound");
    sound::stop("Spray1Sound");
    sound::stop("RubSound");
    RoleDrag::release_steps();
}

void CleaningDrag::lift_trash() {
    sprite().sorting_order = kHeldOrder;
    level::show_indicator(cleaning::kBinIndicator);
}

// Tests where the piece itself is and ignores the target passed in.
bool CleaningDrag::over_bin(eng::Vec3 /*target*/) { return in_bin_mouth(transform().position()); }

void CleaningDrag::drop_in_bin() {
    eng::GameObject& piece = game_object();
    // Equality lets this block run once, on the piece that takes the count from 5 to 6. Later
    // pieces of equipment are opened by SlideSponge::Next_Do instead.
    if (++CleaningObj::binCount == kBinFull) {
        eng::GameObject& bin = eng::find("Dustbin");
        // The trash rides away inside the bin.
        eng::find("DustbinObjs").set_parent(&bin, true);
        // The one-second delay lets the last piece start its fall before the bin moves off.
        eng::tween::move_local_to(bin, {.to = {.x = kBinLeavesTo}, .speed = kBinSpeed, .delay = kBinDelay});
        const cleaning::Stage& first = cleaning::kStages[0];
        level::set_tappable(first.equipment, true);
        level::show_indicator(first.indicator);
    }
    sound::play("TrashSound");
    sprite().sorting_order = Sort;
    level::hide_indicator(cleaning::kBinIndicator);

    // Down into the bin, shrinking and tumbling.
    eng::tween::move_local_to(piece, {.to = {.x = 2.86f, .y = -2.23f}, .speed = 2.0f});
    // The shrinking waits 0.9 s, so the piece begins its fall at full size; the 1080 degrees below
    // make three full turns.
    eng::tween::scale_to(piece, {.to = {.x = 0.1f, .y = 0.1f}, .speed = 4.0f, .delay = 0.9f});
    eng::tween::rotate_to(piece, {.to = {.z = 1080.0f}, .speed = 100.0f});
    // Neither dragged again nor counted twice; it stays in sight until it is in the bin.
    remove_from_play(false);
}

void CleaningDrag::put_trash_down() { level::hide_indicator(cleaning::kBinIndicator); }

// Child 0 is the jet; SlideSponge::water_gun switches the same child off when the rinsing is
// complete.
void CleaningDrag::show_jet() { game_object().child(0).set_active(true); }

void CleaningDrag::squirt() { sound::play_unless_playing("SpraySound"); }

void CleaningDrag::hide_jet() { game_object().child(0).set_active(false); }

void CleaningDrag::spray() {
    eng::ParticleSystem& mist = game_object().child(0).get<eng::ParticleSystem>();
    // Runs again on further drag steps, so the mist is started only when idle rather than
    // restarted each time.
    if (!mist.is_playing()) mist.play();
    sound::play_unless_playing("Spray1Sound");
}

// Ends the mist only; its sound is stopped in release_steps.
void CleaningDrag::stop_spray() { game_object().child(0).get<eng::ParticleSystem>().stop(); }

}  // namespace game
