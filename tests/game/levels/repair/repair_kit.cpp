/*
 * Writes the small bench scene as JSON text and gives the repair tests their finger, their
 * readings and a way to call the controller. bench_scene joins builders that return one JSON
 * object each, with no comma around it, so the caller places the commas. RepairTest's helpers look
 * objects up in the scene that is loaded, so one has to be up before they are used.
 * RepairSceneTest enters "Repairing" from the menu; skip_intro must finish before a test turns to
 * the stages, and bring_in and send then reach the controller directly, without a tap.
 */
#include "repair_kit.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/platform/desktop/simulated_ads_sdk.hpp"
#include "engine/render/sprite.hpp"
#include "engine/services/service_host.hpp"
#include "engine/tween/tween.hpp"
#include "game/levels/repair/repairing_drag.hpp"
#include "game/shell/touch_button.hpp"
#include "support/pointer.hpp"

namespace repair_test {

namespace {

// std::to_string writes six decimals, so 0.6f becomes "0.600000"; anything finer is rounded away.
std::string num(float v) { return std::to_string(v); }

std::string sound(const std::string& name, const std::string& clip) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "clip": ")" + clip + R"("}]})";
}

// The object starts inactive, so something has to switch it on before it can be dragged. Name and
// tag go into the JSON unescaped and must hold no quotes or backslashes.
std::string tool(const std::string& name, const std::string& tag, eng::Vec3 at) {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "active": false, "position": [)" + num(at.x) +
           ", " + num(at.y) + ", " + num(at.z) + R"(], "components": [
        {"type": "Sprite", "sprite": "common/square", "sortingOrder": 30},
        {"type": "BoxCollider", "size": [0.8, 0.8, 0.2]}]})";
}

// The name gets a "P" in front, so the mark for "Red1" is "PRed1" and the two can share a parent.
// `more` lands right after the Sprite inside the components list, so it has to begin with a comma.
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
    // The comma goes before each burst but the first, giving F0,F1,F2 with none left over. The
    // std::string wrapper is needed because two string literals cannot be joined with +.
    for (int i = 0; i < 3; ++i)
        bursts += std::string(i ? "," : "") + R"({"name": "F)" + std::to_string(i) +
                  R"(", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 3}]})";
    for (int i = 0; i < 4; ++i) tasks += (i ? "," : "") + sound("T" + std::to_string(i), "task_done_1");
    // The order of "Drag" is the order of the tool indices: Fixed is 0, Hammer 1, Red1 2 and
    // GreenD2 3. RopeScene stands at the origin, so the positions of its pieces are also their
    // world positions.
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
                R"(, {"type": "BoxCollider", "size": [0.8, 0.8, 0.2], "enabled": false},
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
    SceneTest::SetUp();
    // Class-wide and run-wide state, so a test that ended mid-level does not leak into the next.
    game::RepairingObj::next = false;
    game::RepairingObj::Mask_Count = 0;
}

game::RepairingObj& RepairTest::controller() { return obj("Controller").get<game::RepairingObj>(); }

bool RepairTest::playing(const std::string& name) { return eng::find(name).get<eng::AudioSource>().is_playing(); }

float RepairTest::alpha(const std::string& path) { return obj(path).get<eng::Sprite>().color.a; }

int RepairTest::task_sounds_playing() {
    int n = 0;
    for (eng::GameObject* s : eng::find("TaskSounds").children()) n += s->get<eng::AudioSource>().is_playing() ? 1 : 0;
    return n;
}

// A drag that was added but has not started yet counts as not draggable.
bool RepairTest::draggable(const std::string& path) {
    auto* d = obj(path).try_get<game::RepairingDrag>();
    return d && d->started();
}

void RepairTest::press(eng::Vec3 w) { testing_support::press_at(w); }
void RepairTest::move(eng::Vec3 w) { testing_support::move_to(w); }
void RepairTest::release(eng::Vec3 w) { testing_support::release_at(w); }

// The start is read once, before the press, so the finger follows a fixed straight line even while
// the object moves under it. From x -3 to 1 in 8 moves it goes to -2.5, -2 and so on up to 1. Each
// move gets its own step, so the game sees every point in a separate frame.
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

void RepairSceneTest::SetUp() { RepairTest::SetUp(); }

void RepairSceneTest::enter() {
    enter_from_menu("Repairing");
    step();
}

// A failed ASSERT returns from this function alone: the caller still runs on, with the failure
// recorded.
void RepairSceneTest::skip_intro() {
    enter();
    ASSERT_NE(step_until_past_ads([&] { return !controller().isOk; }, 400), -1) << "the intro never ended";
    step();
}

// CompAnim takes no argument, so the tool, its place and c must all be set before the call. k has
// to be a valid index into Drag.
void RepairSceneTest::bring_in(int k, eng::Vec3 local) {
    game::RepairingObj& repair = controller();
    eng::GameObject& tool = *repair.Drag.at(static_cast<std::size_t>(k));
    tool.set_active(true);
    tool.transform().set_local_position(local);
    repair.c = k;
    repair.CompAnim();
    step(2);
}

bool RepairSceneTest::button_on(const std::string& path) { return obj(path).get<game::TouchButton>().enabled(); }

bool RepairSceneTest::indicator(int k) {
    return eng::find("Indicators").child(static_cast<std::size_t>(k)).active_self();
}

bool RepairSceneTest::tweening(const std::string& path) { return eng::tween::is_running(obj(path)); }

// With `with_collider` false the collider is left as it is, not switched off.
void RepairSceneTest::level_open(const std::string& path, bool with_collider) {
    eng::GameObject& o = obj(path);
    o.get<game::TouchButton>().set_enabled(true);
    if (with_collider) o.get<eng::BoxCollider>().set_enabled(true);
}

// 0 stands for "no argument", so a routine cannot be sent the number 0 from here; -1 or 5 arrives
// as given.
void RepairSceneTest::send(const std::string& method, int number) {
    obj("Controller").send(method, number ? std::optional<int>(number) : std::nullopt);
}

}  // namespace repair_test
