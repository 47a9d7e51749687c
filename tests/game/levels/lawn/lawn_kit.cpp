/*
 * Builds a small lawn as JSON text and drives it with simulated touches. The object builders each
 * return one fragment, lawn_scene joins them into a single root list, and build loads it after
 * SetUp has cleared the controller's static state. The mowing and dragging helpers share one
 * pattern: wait until the object carries a started GroundDrag, read where it stands, then send
 * pointer events with engine steps between them. Lanes run from 1 to 6, and the lane lookup is
 * dereferenced directly, so callers must keep to that range.
 */
#include "lawn_kit.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "game/levels/lawn/ground_drag.hpp"
#include "game/levels/lawn/lawn_lanes.hpp"
#include "support/pointer.hpp"

namespace lawn_test {

namespace {

std::string mower_json(int lane) {
    const game::lawn::Lane& l = *game::lawn::lane(lane);
    // The start lies behind the drive-in point as seen in the mowing direction: with a drive-in x
    // of 4 a leftwards mower starts at 5, with -4 a rightwards one starts at -5.
    const float start_x = l.drive_in_x + (l.leftwards ? 1.0f : -1.0f);  // half a second at speed 2
    const auto num = [](float v) { return std::to_string(v); };
    return R"({"name": ")" + std::string(l.mower) + R"(", "tag": "Cutter", "position": [)" + num(start_x) + ", " +
           num(l.y) + R"(, 0],
      "components": [{"type": "Sprite", "sprite": "common/square", "sortingOrder": 30},
                     {"type": "BoxCollider", "size": [1.5, 0.9, 1]}],
      "children": [
        {"name": "Clippings", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 3}]},
        {"name": "Dust", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 3}]}]})";
}

// The y is local to "Equipment", which stands at -3.95, so the piece waits at -7.25 in the world,
// below a view that ends at -5. It is inactive until the level brings it in.
std::string piece_json(const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "tag": "Slices", "active": false, "position": [)" + std::to_string(x) +
           R"(, -3.3, 0],
      "components": [{"type": "Sprite", "sprite": "common/square", "sortingOrder": 35},
                     {"type": "BoxCollider", "size": [0, 0, 1]}]})";
}

// The "P" prefix is what mark_alpha adds when it looks a mark up by its piece's name. Alpha starts
// at 0, so any higher reading comes from the level's code.
std::string mark_json(const std::string& name, eng::Vec3 at) {
    return R"({"name": "P)" + name + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
           R"(, 0], "scale": [0.62, 0.62, 1],
      "components": [{"type": "Sprite", "sprite": "common/square", "color": [1, 1, 1, 0]}]})";
}

// The text in more lands inside the component after the clip, so it must begin with a comma.
std::string source_json(const std::string& name, const std::string& clip, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "clip": ")" + clip + "\"" + more +
           "}]}";
}

}  // namespace

std::string lawn_scene(const LawnSetup& setup) {
    std::string mowers;
    for (int lane = 1; lane <= 6; ++lane) mowers += (lane > 1 ? "," : "") + mower_json(lane);
    std::string bursts;
    // The separator is wrapped in std::string because a raw literal follows it, and two character
    // pointers cannot be added.
    for (int i = 0; i < 3; ++i)
        bursts += std::string(i ? "," : "") + R"({"name": "F)" + std::to_string(i) +
                  R"(", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 5}]})";
    std::string tasks;
    for (int i = 0; i < 4; ++i) tasks += (i ? "," : "") + source_json("T" + std::to_string(i), "task_done_1");

    // Drag lists the six mowers in lane order and then the pieces, which puts "Slide" at index 6
    // and "CandyShop" at 7.
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Controller", "components": [{"type": "GroundObj", "Drag": [
        "Mowers/CuttingMachine", "Mowers/CuttingMachine0", "Mowers/CuttingMachine1",
        "Mowers/CuttingMachine2", "Mowers/CuttingMachine3", "Mowers/CuttingMachine4",
        "Equipment/Slide", "Equipment/CandyShop"]}]},
      {"name": "Mowers", "children": [)" +
           mowers + R"(]},
      {"name": "Marks", "children": [)" +
           mark_json("Slide", kSlideMark) + "," + mark_json("CandyShop", kShopMark) + R"(]},
      {"name": "Equipment", "position": [0, -3.95, 0], "children": [)" +
           piece_json("Slide", -3) + "," + piece_json("CandyShop", 2) + R"(]},
      {"name": "FinalParticles", "children": [)" +
           bursts + R"(]},
      {"name": "TaskSounds", "children": [)" +
           tasks + "]}," + source_json("ParSound", "reward_burst") + "," +
           source_json("LawnSound", "mower", R"(, "loop": true, "playOnAwake": true)") + "," +
           source_json("TouchSound", "touch") + R"(,
      {"name": "NextBtn", "position": [10, -2.23, -1],
       "components": [{"type": "Sprite", "sprite": "common/square", "sortingOrder": 70}]})" +
           (setup.with_truck ? R"(, {"name": "Truck"}, {"name": "Grass"})" : "") + setup.extra_objects + "]}";
}

void LawnTest::SetUp() {
    SceneTest::SetUp();
    // Class-wide, so a test that ended mid-level must not leak into the next.
    game::GroundObj::next = false;
    game::GroundObj::Grass_Count = 0;
}

void LawnTest::build(const LawnSetup& setup) { load_json(lawn_scene(setup)); }

// Looked up afresh on each call, so no reference is kept from one loaded scene to the next.
game::GroundObj& LawnTest::controller() { return obj("Controller").get<game::GroundObj>(); }

eng::GameObject& LawnTest::mower(int lane) {
    return obj("Mowers/" + std::string(game::lawn::lane(lane)->mower));
}

// Having the component is not enough: one that was added but has not started yet gives false.
bool LawnTest::draggable(eng::GameObject& o) {
    auto* drag = o.try_get<game::GroundDrag>();
    return drag && drag->started();
}

int LawnTest::task_sounds_playing() { return sounds_playing_under("TaskSounds"); }

int LawnTest::bursts_playing() { return particles_playing_under("FinalParticles"); }

bool LawnTest::playing(const std::string& path) { return obj(path).get<eng::AudioSource>().is_playing(); }

float LawnTest::mark_alpha(const std::string& piece_name) {
    return obj("Marks/P" + piece_name).get<eng::Sprite>().color.a;
}

void LawnTest::until_draggable(eng::GameObject& o) {
    // The wait keeps the id and looks the object up at each step. The object must survive the
    // wait, since the result is dereferenced.
    const eng::ObjectId id = o.id();
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_NE(step_until([&] { return draggable(*world().get(id)); }), -1) << o.name() << " never became draggable";
}

void LawnTest::mow_lane(int lane) {
    const game::lawn::Lane& l = *game::lawn::lane(lane);
    eng::GameObject& m = mower(lane);
    until_draggable(m);
    const eng::Vec3 at = m.transform().position();
    press(at);
    step();
    // One move puts the finger beyond the lane's end, and it stays down there for as many steps as
    // the lane takes.
    move({l.leftwards ? -7.0f : 7.0f, at.y, 0});
    // Waits for an exact count, 4 for lane 3, so the lanes have to be mown in ascending order.
    ASSERT_NE(step_until([&] { return game::GroundObj::Grass_Count == lane + 1; }), -1) << "lane " << lane;
    release({l.leftwards ? -7.0f : 7.0f, at.y, 0});
    step();
}

void LawnTest::mow_all() {
    for (int lane = 1; lane <= 6; ++lane) mow_lane(lane);
}

void LawnTest::drag_piece(const std::string& name, eng::Vec3 to, int moves, bool release_it) {
    eng::GameObject& p = piece(name);
    until_draggable(p);
    // The start is read after the wait, so the press lands where the piece now stands and not
    // where it was loaded.
    drag(p.transform().position(), to, moves, release_it);
}

void LawnTest::press(eng::Vec3 w) { testing_support::press_at(w); }
void LawnTest::move(eng::Vec3 w) { testing_support::move_to(w); }
void LawnTest::release(eng::Vec3 w) { testing_support::release_at(w); }

}  // namespace lawn_test
