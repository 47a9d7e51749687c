#include "repair_kit.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "game/levels/repair/repairing_drag.hpp"
#include "game/shell/game_manager.hpp"
#include "support/pointer.hpp"

namespace repair_test {

namespace {

std::string num(float v) { return std::to_string(v); }

std::string sound(const std::string& name, const std::string& clip) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "clip": ")" + clip + R"("}]})";
}

std::string tool(const std::string& name, const std::string& tag, eng::Vec3 at) {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "active": false, "position": [)" + num(at.x) +
           ", " + num(at.y) + ", " + num(at.z) + R"(], "components": [
        {"type": "Sprite", "sprite": "common/square", "sortingOrder": 30},
        {"type": "BoxCollider", "size": [0.8, 0.8, 0.2]}]})";
}

std::string mark(const std::string& name, eng::Vec3 at, const std::string& more = "") {
    return R"({"name": "P)" + name + R"(", "position": [)" + num(at.x) + ", " + num(at.y) + ", " + num(at.z) +
           R"(], "scale": [0.6, 0.6, 1], "components": [
        {"type": "Sprite", "sprite": "common/square", "color": [1, 1, 1, 0]})" +
           more + "]}";
}

}  // namespace

std::string bench_scene(const BenchSetup& s) {
    const float z = s.mark_z;
    std::string bursts, tasks;
    for (int i = 0; i < 3; ++i)
        bursts += std::string(i ? "," : "") + R"({"name": "F)" + std::to_string(i) +
                  R"(", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 3}]})";
    for (int i = 0; i < 4; ++i) tasks += (i ? "," : "") + sound("T" + std::to_string(i), "task_done_1");
    return R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 3.2}]},
      {"name": "Controller", "components": [{"type": "RepairingObj",
         "Drag": ["Tools/Fixed", "Tools/Hammer", "RopeScene/Red1", "RopeScene/GreenD2"],
         "MyCamera": "Camera", "Obj": "Intro", "bar": "Intro/Bar", "ropeFixed": "common/star"}]},
      {"name": "Intro", "active": false, "children": [
        {"name": "Bar", "components": [{"type": "Sprite", "sprite": "common/square", "drawSize": [2, 0.28]}]}]},
      {"name": "Tools", "children": [)" +
           tool("Fixed", "Slices", {-3, 2, -1}) + "," + tool("Hammer", "Slices", {-3, -2, -1}) + R"(]},
      {"name": "Marks", "children": [)" +
           mark("Fixed", {1, 1, z}) + "," +
           mark("Hammer", {1, -1, z},
                R"(, {"type": "BoxCollider", "size": [0.8, 0.8, 0.2]},
                   {"type": "TouchButton", "enabled": false, "targetObject": "Controller", "TouchUp": "HammerComp"})") +
           R"(]},
      {"name": "RopeScene", "position": [0, 0, 0], "children": [)" +
           tool("Red1", "Rope", {-2, 0, -1}) + "," + tool("GreenD2", "Rope", {-2, -1, -1}) + "," +
           mark("Red1", {2, 0, z}) + "," + mark("GreenD2", {2, -1, z}) + R"(]},
      {"name": "Rope", "components": [{"type": "Sprite", "sprite": "common/square"}]},
      {"name": "FinalParticles", "children": [)" +
           bursts + R"(]},
      {"name": "TaskSounds", "children": [)" +
           tasks + "]}," + sound("ParSound", "reward_burst") + "," + sound("TouchSound", "touch") + "," +
           sound("SparkSound", "spark") + R"(,
      {"name": "NextBtn", "position": [8, -2.23, -1]})" +
           s.extra_objects + "]}";
}

void RepairTest::SetUp() {
    EngineTest::SetUp();
    // Class-wide and run-wide state, so a test that ended mid-level does not leak into the next.
    game::RepairingObj::next = false;
    game::RepairingObj::Mask_Count = 0;
    game::GameManager::reset_for_new_run();
}

void RepairTest::load_repairing() {
    engine().scenes().read_build_list();
    engine().scenes().load_now("Repairing");
}

game::RepairingObj& RepairTest::controller() { return obj("Controller").get<game::RepairingObj>(); }

int RepairTest::step_until(const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
        step();
        if (done()) return i;
    }
    return -1;
}

bool RepairTest::playing(const std::string& name) { return eng::find(name).get<eng::AudioSource>().is_playing(); }

float RepairTest::alpha(const std::string& path) { return obj(path).get<eng::Sprite>().color.a; }

int RepairTest::task_sounds_playing() {
    int n = 0;
    for (eng::GameObject* s : eng::find("TaskSounds").children()) n += s->get<eng::AudioSource>().is_playing() ? 1 : 0;
    return n;
}

bool RepairTest::draggable(const std::string& path) {
    auto* d = obj(path).try_get<game::RepairingDrag>();
    return d && d->started();
}

void RepairTest::press(eng::Vec3 w) { testing_support::press_at(w); }
void RepairTest::move(eng::Vec3 w) { testing_support::move_to(w); }
void RepairTest::release(eng::Vec3 w) { testing_support::release_at(w); }

void RepairTest::drag(const std::string& path, eng::Vec3 to, int moves, bool let_go) {
    const eng::Vec3 from = obj(path).transform().position();
    press(from);
    step();
    for (int i = 1; i <= moves; ++i) {
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
        step();
    }
    if (let_go) {
        release(to);
        step();
    }
}

void RepairTest::tap(const std::string& path) {
    const eng::Vec3 at = obj(path).transform().position();
    press(at);
    step(2);
    release(at);
    step(30);  // the button's own scale animation and wait run on real time
}

}  // namespace repair_test
