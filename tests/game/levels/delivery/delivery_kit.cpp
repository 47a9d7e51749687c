/*
 * Loads the real "Delivery" scene and gives its tests helpers to find objects, ask what can be
 * used at the moment and play the cutting and the basket drag. The playing helpers step the engine
 * until the knife or basket is ready, so tests need not know how long an animation takes.
 */
#include "delivery_kit.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/sprite.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/delivery/truck_load_drag.hpp"
#include "game/shell/touch_button.hpp"
#include "support/pointer.hpp"

namespace delivery_test {

void DeliveryTest::SetUp() {
    SceneTest::SetUp();
    // Static, so it would otherwise carry over from the test before; cleared before the new scene
    // starts.
    game::DeliveryTruckObj::next = false;
    load_scene("Delivery");
}

game::DeliveryTruckObj& DeliveryTest::controller() { return game::level::controller<game::DeliveryTruckObj>(); }

eng::GameObject& DeliveryTest::pod(int number) {
    eng::GameObject* p = eng::try_find("Cocoa" + std::to_string(number));
    if (!p) throw std::runtime_error("no Cocoa" + std::to_string(number));
    return *p;
}

bool DeliveryTest::knife_tappable() {
    return knife().active_in_hierarchy() && knife().get<game::TouchButton>().enabled();
}

bool DeliveryTest::basket_draggable() {
    // Having the component is not enough: it must have started, and one already marked for
    // destruction can still be found but no longer counts.
    const auto* drag = basket().try_get<game::TruckLoadDrag>();
    return drag && drag->started() && !drag->marked_for_destruction();
}

int DeliveryTest::order(eng::GameObject& o) { return o.get<eng::Sprite>().sorting_order; }

void DeliveryTest::tap_knife() {
    ASSERT_NE(step_until([&] { return knife_tappable(); }), -1) << "the knife is never offered";
    tap("Knife");
}

void DeliveryTest::cut_both() {
    // The second call waits until the knife is offered again.
    tap_knife();
    tap_knife();
    ASSERT_NE(step_until([&] { return basket_draggable(); }), -1) << "the basket never becomes draggable";
}

void DeliveryTest::drag_basket(eng::Vec3 to, bool release) { drag(basket().transform().position(), to, 10, release); }

}  // namespace delivery_test
