#include "game/levels/repair/repairing_drag.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/drag_registration.hpp"
#include "game/levels/common/target_mark.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "game/shell/sound.hpp"
#include "game/shell/touch_button.hpp"

namespace game {

namespace {
constexpr const char* kPartTag = "Slices";
constexpr const char* kRopeTag = "Rope";
constexpr const char* kLastRopePiece = "GreenD2";
constexpr const char* kWaterGun = "WaterGun";
constexpr const char* kHammer = "Hammer";
constexpr const char* kFixedPart = "Fixed";
constexpr const char* kSparkSound = "SparkSound";

RepairingObj& controller() { return eng::find("Controller").get<RepairingObj>(); }
}  // namespace

void RepairingDrag::reflect_class() { register_level_drag<RepairingDrag>("RepairingDrag"); }

bool RepairingDrag::is_part() const { return game_object().compare_tag(kPartTag); }
bool RepairingDrag::is_rope_piece() const { return game_object().compare_tag(kRopeTag); }

void RepairingDrag::press_steps() {
    eng::GameObject& obj = game_object();
    if (is_part()) {
        sprite().sorting_order = kHeldOrder;
        show_mark_held(obj);
    } else if (is_rope_piece()) {
        show_mark_held(obj);
    }
    if (obj.name() == kWaterGun) obj.child(0).set_active(true);
}

bool RepairingDrag::placed(eng::Vec3 /*target*/) {
    if (is_part()) return measure_mark_distance() < kPartDistance;
    if (is_rope_piece()) return measure_mark_distance() < kRopeDistance;
    return false;
}

void RepairingDrag::on_placed() {
    if (is_rope_piece())
        place_rope_piece();
    else
        place_part();
}

void RepairingDrag::place_rope_piece() {
    eng::GameObject& piece = game_object();
    show_mark_placed(piece);
    if (piece.name() == kLastRopePiece) {
        eng::tween::scale_to(eng::find("RopeScene"), {.to = {.x = 0.0f, .y = 0.0f}, .time = 0.4f, .ease = "easeInElastic"});
        eng::find("Rope").get<eng::Sprite>().sprite = controller().ropeFixed;
        RepairingObj::next = true;
    } else {
        controller().Adding();
    }
    OnEnableFalse();
}

void RepairingDrag::place_part() {
    eng::GameObject& part = game_object();
    show_mark_placed(part);
    eng::tween::scale_to(target_mark(part), {.to = {.x = 0.5f, .y = 0.5f}, .speed = 1.5f, .ease = "easeInBounce"});
    OnEnableFalse();
    if (part.name() == kFixedPart) {
        controller().Adding();
    } else if (part.name() == kHammer) {
        eng::GameObject& mark = eng::find("PHammer");
        mark.get<TouchButton>().set_enabled(true);
        mark.add<ScaleBtnEffect>();  // the placed hammer now waits to be tapped
    }
}

void RepairingDrag::release_steps() {
    if (is_part() || is_rope_piece()) hide_mark(game_object());
}

// The torch's hiss ends on every release. Scenes without a torch (the decoration level) have
// no "SparkSound", and a release there is not an error.
void RepairingDrag::after_resume_steps() {
    if (eng::try_find(kSparkSound)) sound::stop(kSparkSound);
}

}  // namespace game
