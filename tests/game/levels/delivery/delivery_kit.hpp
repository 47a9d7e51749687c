#pragma once
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/base/math.hpp"
#include "game/levels/delivery/delivery_truck_obj.hpp"
#include "support/scene_fixture.hpp"

// The real "Delivery" scene, played the way a child plays it.
namespace delivery_test {

class DeliveryTest : public testing_support::SceneTest {
protected:
    void SetUp() override;

    game::DeliveryTruckObj& controller();
    eng::GameObject& knife() { return obj("Knife"); }
    // Wherever it hangs: on its holder, or on the truck once it drives off.
    eng::GameObject& basket() { return eng::find("Basket"); }
    // Cocoa1 or Cocoa2, wherever "Cocos" hangs now.
    eng::GameObject& pod(int number);
    eng::GameObject& hint() { return obj("Indicators/TruckHint"); }

    [[nodiscard]] bool knife_tappable();
    [[nodiscard]] bool basket_draggable();
    [[nodiscard]] int order(eng::GameObject& o);
    // Steps until the knife can be tapped, then taps it; fails the test if it never can.
    void tap_knife();
    // Both cuts, up to the frame the basket's drag has started.
    void cut_both();
    // Press on the basket and slide it to `to` (its centre follows the finger); optionally let go.
    void drag_basket(eng::Vec3 to, bool release);
};

}  // namespace delivery_test
