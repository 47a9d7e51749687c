#pragma once
// A fixture for the services and the ad manager: a camera scene, a simulated SDK with fixed
// latencies on the lockstep clock, and taps at picture fractions through the real input path.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/platform/desktop/simulated_ads_sdk.hpp"
#include "engine/services/service_host.hpp"
#include "engine/ui/overlay_ui.hpp"
#include "support/engine_fixture.hpp"

namespace services_test {

// Counts the presses that reach a game object.
class PressCounter : public eng::Component {
public:
    int presses = 0;
    void on_pointer_down() override { ++presses; }
};

inline eng::ads::SimOptions quick_sim(eng::ads::SimMode mode = eng::ads::SimMode::Fill) {
    eng::ads::SimOptions o;
    o.mode = mode;
    o.latency = eng::ads::SimLatency::for_mode(mode);
    o.latency.init = 0.1;
    o.latency.load_min = o.latency.load_max = mode == eng::ads::SimMode::Slow ? 4.0 : 0.3;
    o.latency.event = 0.05;
    o.latency.reward = 5;
    return o;
}

class ServicesTest : public testing_support::EngineTest {
protected:
    // A camera at z -10 looking at a game button that covers the whole view.
    void load_camera_scene() {
        load_json(R"({"objects": [
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
          {"name": "GameButton", "components": [{"type": "BoxCollider", "size": [20, 12, 0.2]}]}]})");
        game_presses_ = obj("GameButton").add<PressCounter>().id();
    }
    int game_presses() {
        auto* counter = world().get_as<PressCounter>(game_presses_);
        return counter ? counter->presses : 0;
    }

    eng::ads::SimulatedAdsSdk& install_sim(eng::ads::SimOptions o = quick_sim()) {
        auto sim = std::make_unique<eng::ads::SimulatedAdsSdk>(o);
        eng::ads::SimulatedAdsSdk& ref = *sim;
        eng::desktop::platform().install_simulated_ads(std::move(sim));
        return ref;
    }
    eng::ads::SimulatedAdsSdk& sim() { return *eng::desktop::simulated_ads(); }
    nlohmann::json record() { return eng::services().ads().record(); }

    // A press and release at a point of the picture, a frame each.
    void tap(eng::Vec2 fraction) {
        const eng::Vec2 at = eng::ui::to_pixels(engine().screen().viewport, fraction);
        engine().input().queue({eng::InputEvent::Type::PointerDown, at});
        step();
        engine().input().queue({eng::InputEvent::Type::PointerUp, at});
        step();
    }
    void tap_rect(const eng::ui::ScreenRect& rect) { tap(rect.centre()); }

private:
    eng::ComponentId game_presses_{};
};

}  // namespace services_test
