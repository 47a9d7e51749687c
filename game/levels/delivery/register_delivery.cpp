/*
 * Calls reflect_class on the delivery level's controller and on its basket drag, registering both.
 */
#include "game/levels/delivery/register_delivery.hpp"

#include "game/levels/delivery/delivery_truck_obj.hpp"
#include "game/levels/delivery/truck_load_drag.hpp"

namespace game {

void register_delivery_components() {
    DeliveryTruckObj::reflect_class();
    TruckLoadDrag::reflect_class();
}

}  // namespace game
