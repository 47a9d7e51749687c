/*
 * Gives each draggable object of the repair level its behaviour through one table, which matches
 * it by tag or name and names the steps for press, placing and release. Placing drives the level
 * on: the part "Fixed" and the earlier rope pieces ask the controller for the next object, the
 * hammer hands over to a tap, and the last rope piece starts the finale. Tools without a mark get
 * their hint from what their tip works on.
 */
#include "game/levels/repair/repairing_drag.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/drag_registration.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/levels/common/stage.hpp"
#include "game/levels/common/target_mark.hpp"
#include "game/levels/repair/brush_trig.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "game/levels/repair/soldier.hpp"
#include "game/shell/sound.hpp"

namespace game {

namespace {
// The finale is tied to this name and not to a count, so the piece that carries it has to be the
// last one in the controller's Drag list.
constexpr const char* kLastRopePiece = "GreenD2";
constexpr const char* kSparkSound = "SparkSound";
constexpr const char* kCrackTag = "Crack";
constexpr const char* kMaskTag = "mask";
}  // namespace

void RepairingDrag::reflect_class() { register_level_drag<RepairingDrag>("RepairingDrag"); }

std::span<const RepairingDrag::Role> RepairingDrag::roles() {
    // Static because the returned span only points at the table, which must outlive the call.
    static constexpr Role kRoles[] = {
        {.match = RoleMatch::tag("Slices"), .press = &RepairingDrag::lift_over_mark,
         .placed = &RepairingDrag::part_near, .on_placed = &RepairingDrag::place_part,
         .release = &RepairingDrag::drop_mark},
        {.match = RoleMatch::tag("Rope"), .press = &RepairingDrag::show_mark_held_here,
         .placed = &RepairingDrag::rope_near, .on_placed = &RepairingDrag::place_rope_piece,
         .release = &RepairingDrag::drop_mark},
        {.match = RoleMatch::named("WaterGun"), .press = &RepairingDrag::show_jet},
    };
    return kRoles;
}

bool RepairingDrag::part_near(eng::Vec3 /*target*/) { return near_mark(kPartDistance); }
bool RepairingDrag::rope_near(eng::Vec3 /*target*/) { return near_mark(kRopeDistance); }

void RepairingDrag::show_mark_held_here() { show_mark_held(game_object()); }

void RepairingDrag::show_jet() { game_object().child(0).set_active(true); }

void RepairingDrag::place_part() {
    settle_on_mark();
    const std::string& name = game_object().name();
    // Any other part just settles on its mark. The hammer does not call Adding, since the level
    // goes on from HammerComp when the placed hammer is tapped.
    if (name == "Fixed") {
        level::controller<RepairingObj>().Adding();
    } else if (name == "Hammer") {
        // The placed hammer waits on its mark to be tapped. Its collider comes with it: on
        // while the mark is invisible, it would take the taps meant for the seesaw behind.
        level::set_tappable("PHammer", true);
        // HammerComp takes this pulse off again before it starts the swing.
        eng::find("PHammer").add<ScaleBtnEffect>();
    }
}

void RepairingDrag::place_rope_piece() {
    eng::GameObject& piece = game_object();
    show_mark_placed(piece);
    if (piece.name() == kLastRopePiece) {
        eng::tween::scale_to(eng::find("RopeScene"), {.to = {.x = 0.0f, .y = 0.0f}, .time = 0.4f, .ease = "easeInElastic"});
        // The real rope gets its mended picture while the close-up is still shrinking over 0.4 s.
        eng::find("Rope").get<eng::Sprite>().sprite = level::controller<RepairingObj>().ropeFixed;
        level::finish_level<RepairingObj>();
    } else {
        level::controller<RepairingObj>().Adding();
    }
    OnEnableFalse();
}

std::optional<eng::Vec3> RepairingDrag::hint_target() const {
    if (auto mark = LevelDrag::hint_target()) return mark;
    const eng::GameObject& tool = game_object();
    // The first child that carries a Soldier or a brushTrig decides what is searched for; other
    // children are passed over. A tool with no such child gets no hint.
    for (const eng::GameObject* tip : tool.children()) {
        const char* works_on = tip->try_get<Soldier>() ? kCrackTag : tip->try_get<brushTrig>() ? kMaskTag : nullptr;
        if (!works_on) continue;
        const eng::Vec3 at = tip->transform().position();
        const eng::GameObject* nearest = nullptr;
        float best = 0;
        for (const eng::GameObject* o : eng::world().find_with_tag(works_on)) {
            const float d = eng::distance(o->transform().position(), at);
            if (!nearest || d < best) nearest = o, best = d;
        }
        // No target of this kind is left, so there is nothing to point at.
        if (!nearest) return std::nullopt;
        // Moves the tool by the gap between tip and target. With the tool at (0, 0), its tip at
        // (1, 2) and a crack at (4, 3), the result is (3, 1), which puts the tip exactly on the
        // crack. Using the crack's own position would overshoot by the tip's offset.
        const eng::Vec3 to = nearest->transform().position() - at + tool.transform().position();
        return eng::Vec3{to.x, to.y, tool.transform().position().z};
    }
    return std::nullopt;
}

// The torch's hiss ends on every release. Scenes without a torch (the decoration level) have
// no "SparkSound", and a release there is not an error.
void RepairingDrag::after_resume_steps() {
    if (eng::try_find(kSparkSound)) sound::stop(kSparkSound);
}

}  // namespace game
