/*
 * Slides a box across a tuft that has a trigger collider and checks that the box's tag decides the
 * outcome. With "Cutter" the tuft is destroyed and both particle systems under the box start; with
 * "Slices" neither happens.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/particles.hpp"
#include "engine/tween/tween.hpp"
#include "support/engine_fixture.hpp"

namespace {

// A tuft on the line y 0 and a box that slides across it.
std::string scene(const std::string& tag) {
    // The particle systems do not play on awake, so one that is playing was started by the touch.
    return R"({"objects": [
      {"name": "Tuft", "position": [0, 0, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [0.34, 0.1, 0.2]}, {"type": "CutterDetect"}]},
      {"name": "Mower", "tag": ")" +
           tag + R"(", "position": [-3, 0, 0], "components": [{"type": "BoxCollider", "size": [1.5, 0.9, 1]}],
       "children": [
        {"name": "Clippings", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 3}]},
        {"name": "Dust", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 3}]}]}
    ]})";
}

class CutterDetectTest : public testing_support::EngineTest {
protected:
    bool sprays(const std::string& child) {
        return obj("Mower/" + child).get<eng::ParticleSystem>().is_playing();
    }
};

TEST_F(CutterDetectTest, TheFirstTouchOfAMowerCutsTheTuftAndThrowsUpItsClippings) {
    load_json(scene("Cutter"));
    eng::tween::move_to(obj("Mower"), {.to = {.x = 3.0f}, .speed = 6.0f});
    // Twelve frames at speed 6 are 1.2 units, from -3 to -1.8. The front edge is 0.75 ahead, at
    // -1.05, still short of the tuft's edge at -0.17.
    step(12);  // halfway: the mower's front edge has not reached the tuft
    ASSERT_NE(world().find_path("Tuft"), nullptr);
    EXPECT_FALSE(sprays("Clippings"));
    step(30);
    EXPECT_EQ(world().find_path("Tuft"), nullptr);
    EXPECT_TRUE(sprays("Clippings"));
    EXPECT_TRUE(sprays("Dust"));
}

TEST_F(CutterDetectTest, AnythingElsePassesThrough) {
    load_json(scene("Slices"));
    eng::tween::move_to(obj("Mower"), {.to = {.x = 3.0f}, .speed = 6.0f});
    // Sixty frames cover the 6 units to x 3, right across the tuft.
    step(60);
    EXPECT_NE(world().find_path("Tuft"), nullptr);
    EXPECT_FALSE(sprays("Clippings"));
}

}  // namespace
