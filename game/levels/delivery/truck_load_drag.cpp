/*
 * Lets the basket be dragged to the truck and, once it is inside the loading area, loads it and
 * ends the level. Pressing lifts the drawing order, and either placing or release brings it down
 * again. Each change keeps the same stacking: basket lowest, pod halves next, front weave on top.
 */
#include "game/levels/delivery/truck_load_drag.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/levels/common/drag_registration.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/levels/common/stage.hpp"
#include "game/levels/delivery/delivery_truck_obj.hpp"

namespace game {

namespace {

// These must match the names DeliveryTruckObj builds from cocoNmbr.
constexpr const char* kPods[] = {"Cocoa1", "Cocoa2"};

}  // namespace

TruckLoadDrag::TruckLoadDrag() : LevelDrag(Style{.hide_on_retire = false, .records_lane_points = false}) {}

void TruckLoadDrag::reflect_class() { register_level_drag<TruckLoadDrag>("TruckLoadDrag", DragFields::truck); }

void TruckLoadDrag::set_layers(int front, int pods) {
    game_object().child(0).get<eng::Sprite>().sorting_order = front;
    for (const char* name : kPods) {
        eng::GameObject& pod = eng::find(name);
        pod.child(0).get<eng::Sprite>().sorting_order = pods;
        pod.child(1).get<eng::Sprite>().sorting_order = pods;
    }
}

void TruckLoadDrag::press_steps() {
    sprite().sorting_order = kHeldBasketOrder;
    set_layers(kHeldFrontOrder, kHeldPodOrder);
    level::show_indicator(0);
}

// The centre works out at (3.185, 0.14); z is the basket's own, so the hint leads only across x
// and y.
std::optional<eng::Vec3> TruckLoadDrag::hint_target() const {
    const float z = game_object().transform().position().z;
    return eng::Vec3{(kLoadingArea.left + kLoadingArea.right) / 2, (kLoadingArea.bottom + kLoadingArea.top) / 2, z};
}

// Tests where the basket itself is and ignores the target passed in.
bool TruckLoadDrag::placed(eng::Vec3 /*target*/) { return kLoadingArea.contains(transform().position()); }

void TruckLoadDrag::on_placed() {
    eng::GameObject& basket = game_object();
    // Comes before the tweens, so that neither the finger nor the pulse works against the ride and
    // the shrinking.
    OnEnableFalse();  // the drag, its pulse and its collider go; the basket stays shown
    level::hide_indicator(0);
    eng::tween::move_local_to(basket, {.to = {.x = kLoadedAt.x, .y = kLoadedAt.y}, .speed = kLoadSpeed});
    eng::tween::scale_to(basket, {.to = {.x = kLoadedScale, .y = kLoadedScale}, .speed = kLoadSpeed});
    // Placing has to put the basket's own order back itself. With Sort at 5, the pods get 6 and
    // the front weave 7.
    sprite().sorting_order = Sort;
    set_layers(Sort + 2, Sort + 1);
    // Raises the flag that the controller's update turns into the finale and the drive-off.
    level::finish_level<DeliveryTruckObj>();
}

void TruckLoadDrag::release_steps() {
    // Sort and Pos are already back (the skeleton); the front weave and the pods follow.
    level::hide_indicator(0);
    set_layers(Sort + 2, Sort + 1);
}

}  // namespace game
