#include "game/levels/lawn/ground_drag.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/levels/common/drag_registration.hpp"
#include "game/levels/common/target_mark.hpp"
#include "game/levels/lawn/ground_obj.hpp"
#include "game/levels/lawn/lawn_lanes.hpp"

namespace game {

namespace {
constexpr const char* kMowerTag = "Cutter";
constexpr const char* kPieceTag = "Slices";
constexpr const char* kLastPiece = "CandyShop";
constexpr const char* kLockKey = "Lock";
}  // namespace

void GroundDrag::reflect_class() { register_level_drag<GroundDrag>("GroundDrag"); }

bool GroundDrag::is_mower() const { return game_object().compare_tag(kMowerTag); }
bool GroundDrag::is_piece() const { return game_object().compare_tag(kPieceTag); }

void GroundDrag::press_steps() {
    if (!is_piece()) return;
    sprite().sorting_order = kHeldOrder;
    show_mark_held(game_object());
}

void GroundDrag::follow(eng::Vec3 target) {
    moved_ = false;
    if (is_mower())
        moved_ = mow(target);
    else if (is_piece())
        LevelDrag::follow(target);  // (target x, target y, 0)
}

bool GroundDrag::mow(eng::Vec3 target) {
    lane_ = lawn::lane(GroundObj::Grass_Count);
    if (!lane_ || !lawn::ahead(*lane_, target.x, CPosition.x)) return false;

    const float t = std::clamp(static_cast<float>(eng::time().delta) * lane_->fraction_per_second, 0.0f, 1.0f);
    const eng::Vec3 from = transform().local_position();
    Result = from + (target - from) * t;
    const float x = std::clamp(Result.x, lane_->min_x, lane_->max_x);
    transform().set_position({x, lane_->y, 0.0f});
    // Kept before the lane-end test: ending the lane does not move the mower this frame.
    CPosition = transform().position();
    return true;
}

bool GroundDrag::placed(eng::Vec3 /*target*/) {
    if (is_mower()) return moved_ && lawn::ahead(*lane_, transform().position().x, lane_->leave_x);
    if (is_piece()) return measure_mark_distance() < kPlaceDistance;
    return false;
}

void GroundDrag::on_placed() {
    if (is_mower())
        finish_lane();
    else
        place_piece();
}

void GroundDrag::finish_lane() {
    eng::GameObject& mower = game_object();
    eng::tween::move_local_to(mower, {.to = {.x = lane_->drive_off_x}, .speed = lawn::kDriveOffSpeed});
    // The collider stays: the mower goes on cutting the tufts it meets on its way out.
    remove_drag_and_highlight();
    ++GroundObj::Grass_Count;
    eng::find("Controller").get<GroundObj>().CutterMov();
}

void GroundDrag::place_piece() {
    eng::GameObject& piece = game_object();
    eng::GameObject& mark = target_mark(piece);
    show_mark_placed(piece);
    eng::tween::scale_to(mark, {.to = {.x = 0.5f, .y = 0.5f}, .speed = 1.5f, .ease = "easeInBounce"});
    OnEnableFalse();
    if (piece.name() == kLastPiece) {
        if (eng::settings().get(kLockKey) == 0) eng::settings().set(kLockKey, 1);
        GroundObj::next = true;
        return;
    }
    eng::find("Controller").get<GroundObj>().Adding();
}

bool GroundDrag::returns_on_release() const { return is_piece(); }  // a mower stays where it was let go

void GroundDrag::release_steps() {
    if (is_piece()) hide_mark(game_object());
}

}  // namespace game
