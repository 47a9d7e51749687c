#include "game/levels/lawn/ground_drag.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "game/levels/common/drag_registration.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/levels/lawn/ground_obj.hpp"
#include "game/levels/lawn/lawn_lanes.hpp"

namespace game {

namespace {
constexpr const char* kLastPiece = "CandyShop";
}  // namespace

void GroundDrag::reflect_class() { register_level_drag<GroundDrag>("GroundDrag"); }

std::span<const GroundDrag::Role> GroundDrag::roles() {
    static constexpr Role kRoles[] = {
        // A mower stays where it is let go.
        {.match = RoleMatch::tag("Cutter"),
         .follow = &GroundDrag::mow,
         .placed = &GroundDrag::past_lane_end,
         .on_placed = &GroundDrag::finish_lane,
         .release = &GroundDrag::finish_if_nearly_done,
         .returns = false},
        {.match = RoleMatch::tag("Slices"),
         .press = &GroundDrag::lift_over_mark,
         .placed = &GroundDrag::near_its_mark,
         .on_placed = &GroundDrag::place_piece,
         .release = &GroundDrag::drop_mark},
        {.match = RoleMatch::anything(), .follow = &GroundDrag::stay_put, .returns = false},
    };
    return kRoles;
}

// Looks the lane up from Grass_Count and not from lane_, which stays null until mow has run once
// on this mower.
std::optional<eng::Vec3> GroundDrag::hint_target() const {
    if (!game_object().compare_tag("Cutter")) return LevelDrag::hint_target();
    const lawn::Lane* lane = lawn::lane(GroundObj::Grass_Count);
    if (!lane) return std::nullopt;
    return eng::Vec3{lane->leave_x, lane->y, transform().position().z};
}

void GroundDrag::mow(eng::Vec3 target) {
    moved_ = false;
    lane_ = lawn::lane(GroundObj::Grass_Count);
    if (!lane_ || !lawn::ahead(*lane_, target.x, CPosition.x)) return;

    const float dt = static_cast<float>(eng::time().delta);
    const float t = std::clamp(dt * lane_->fraction_per_second, 0.0f, 1.0f);
    const eng::Vec3 from = transform().local_position();
    Result = from + (target - from) * t;
    // Close to the finger the ease slows to a crawl; a held finger is caught up with at a
    // steady pace instead, never past it.
    const float gap = target.x - from.x;
    const float least = std::min(std::abs(gap), lawn::kCatchUpSpeed * dt);
    if (std::abs(Result.x - from.x) < least) Result.x = from.x + (gap < 0 ? -least : least);
    const float x = std::clamp(Result.x, lane_->min_x, lane_->max_x);
    transform().set_position({x, lane_->y, 0.0f});
    // Kept before the lane-end test: ending the lane does not move the mower this frame.
    CPosition = transform().position();
    moved_ = true;
}

// moved_ is tested first because it is true only after mow found a lane, which keeps lane_ from
// being dereferenced while null.
bool GroundDrag::past_lane_end(eng::Vec3 /*target*/) {
    return moved_ && lawn::ahead(*lane_, transform().position().x, lane_->leave_x);
}

void GroundDrag::finish_lane() {
    eng::GameObject& mower = game_object();
    eng::tween::move_local_to(mower, {.to = {.x = lane_->drive_off_x}, .speed = lawn::kDriveOffSpeed});
    // The collider stays: the mower goes on cutting the tufts it meets on its way out.
    remove_drag_and_highlight();
    // Must come before CutterMov, which reads the count to choose between the next lane and
    // clearing the lawn.
    ++GroundObj::Grass_Count;
    level::controller<GroundObj>().CutterMov();
}

// A lane all but mown when the finger lifts is finished by the mower on its own: it drives on
// through the rest of its tufts and off, as at the lane's end.
void GroundDrag::finish_if_nearly_done() {
    lane_ = lawn::lane(GroundObj::Grass_Count);
    if (!lane_ || lawn::mown_share(*lane_, transform().position().x) <= lawn::kFinishesItself) return;
    finish_lane();
}

bool GroundDrag::near_its_mark(eng::Vec3 /*target*/) { return near_mark(kPlaceDistance); }

void GroundDrag::place_piece() {
    settle_on_mark();
    if (game_object().name() == kLastPiece) {
        level::finish_level<GroundObj>();
        return;
    }
    level::controller<GroundObj>().Adding();
}

}  // namespace game
