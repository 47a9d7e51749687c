/*
 * Glues a complete scene description together as one JSON string and hands it to the fixture's
 * loader, so a test can vary the level through a DecorSetup instead of keeping a scene file. The
 * small builders return JSON fragments, and decor_scene joins them and decides where commas go.
 * Object names are the contract between the two halves: the accessors at the end look up the same
 * paths that decor_scene writes. DecorObj::next and DecorObj::Drag_Count are static and outlive an
 * engine, so they are cleared both before a test and on restart.
 */
#include "decor_kit.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/sprite.hpp"
#include "game/shell/game_manager.hpp"

namespace decor_test {

namespace {

// std::to_string writes a float in fixed notation with six decimals, so -3.4 becomes "-3.400000",
// which is a valid JSON number.
std::string num(float v) { return std::to_string(v); }
std::string vec(eng::Vec3 v) { return "[" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + "]"; }

// Both arguments are pasted in unescaped, so a quote or backslash in either would break the JSON.
std::string source_json(const std::string& name, const std::string& clip) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "AudioSource", "clip": ")" + clip + R"("}]})";
}

// `colour` is a ready-made JSON array such as "[1, 1, 1, 0]". When it is empty the key is left out
// altogether, which leaves the colour to the Sprite component.
std::string square(int order, const std::string& colour = "") {
    return R"({"type": "Sprite", "sprite": "common/square", "sortingOrder": )" + std::to_string(order) +
           (colour.empty() ? "" : R"(, "color": )" + colour) + "}";
}

}  // namespace

// Sticker 0 waits at x -5 and sticker 4 at -5 + 1.6 * 4 = 1.4. The colliders are 1 wide, so
// neighbours keep a gap of 0.6. A seventh sticker would reach x 5.1 and overlap the present, whose
// collider begins at 4.9.
eng::Vec3 sheet_point(int i) { return {-5.0f + 1.6f * static_cast<float>(i), -4.0f, 0}; }
// The mark shares its sticker's x, so the way from one to the other is straight up, from y -4 to
// 1.5.
eng::Vec3 mark_point(int i) { return {-5.0f + 1.6f * static_cast<float>(i), 1.5f, 0}; }

std::string decor_scene(const DecorSetup& setup) {
    std::string stickers, marks;
    for (int i = 0; i < setup.stickers; ++i) {
        const std::string name = "Sticker" + std::to_string(i);
        eng::Vec3 at = sheet_point(i);
        // The depth is changed on the sticker's copy of the point alone, which lets a test set
        // sticker and mark apart in z.
        at.z = setup.sticker_z;
        stickers += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "position": )" + vec(at) +
                    R"(, "components": [)" + square(35) +
                    R"(, {"type": "BoxCollider", "size": [1, 1, 0.2]}, {"type": "DecorDrag"}, {"type": "selectEffect"}]})";
        // The mark's name is "P" plus the sticker's name, and mark_alpha relies on that. It starts
        // with alpha 0, and its order 25 puts it below a sticker's 35.
        marks += std::string(i ? "," : "") + R"({"name": "P)" + name + R"(", "position": )" + vec(mark_point(i)) +
                 R"(, "components": [)" + square(25, "[1, 1, 1, 0]") + "]}";
    }
    std::string bursts, tasks;
    // A comma goes before every element but the first, so the list has no trailing comma, which
    // JSON forbids.
    for (int i = 0; i < 3; ++i)
        bursts += std::string(i ? "," : "") + R"({"name": "F)" + std::to_string(i) +
                  R"(", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 5}]})";
    for (int i = 0; i < 4; ++i) tasks += (i ? "," : "") + source_json("T" + std::to_string(i), "task_done_1");
    std::string tasks_list, task_objects;
    // With the default of 0 both strings stay empty, giving an empty Drag list and a "Tasks"
    // object without children.
    for (int i = 0; i < setup.task_objects; ++i) {
        const std::string name = "Task" + std::to_string(i);
        tasks_list += std::string(i ? ", " : "") + "\"Tasks/" + name + "\"";
        task_objects += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "active": false, "components": [)" +
                        square(40) + "]}";
    }
    std::string trays;
    for (int i = 0; i < 3; ++i)
        trays += std::string(i ? "," : "") + R"({"name": "Tray)" + std::to_string(i) + R"(", "active": false})";

    // The optional objects carry their own trailing comma inside the conditional, so leaving one
    // out still gives valid JSON. "boxcol" stands at z -5, between the camera at -10 and the level
    // near 0, so once its collider is enabled it is met before the things behind it.
    return std::string(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "AdManager", "components": [{"type": "MobAdsNetwork", "BannerID": "sim-banner", "RewardedVideoId": "sim-rewarded", "PackageName": "test", "InterstitialIds": ["sim-interstitial-0"]}]},)") +
           (setup.with_rate_settings
                ? R"({"name": "RateSettings", "components": [{"type": "RatePopupSettings", "minSessions": 3,
                      "minPlaySeconds": 0, "minCustomEvents": 2}]},)"
                : "") +
           R"({"name": "Controller", "components": [{"type": "DecorObj", "Decor": "Garland", "Drag": [)" + tasks_list +
           R"(]}]},
      {"name": "Tasks", "children": [)" + task_objects + R"(]},
      {"name": "Trays", "children": [)" +
           trays + R"(]},
      {"name": "Garland", "active": false, "components": [)" +
           square(22) + R"(]},
      {"name": "Marks", "children": [)" +
           marks + "]}," + (setup.with_bar ? R"({"name": "Bar", "position": [0, -4, 0], "components": [)" + square(30) + "]}," : "") +
           R"({"name": "Stickers", "children": [)" + stickers + R"(]},
      {"name": "Decor", "position": [5.5, -4, 0], "components": [)" +
           square(35) + R"(, {"type": "BoxCollider", "size": [1.2, 1.2, 0.2]},
         {"type": "TouchButton", "targetObject": "Controller", "TouchUp": "DecorComp"}]},
      {"name": "FinalParticles", "children": [)" +
           bursts + R"(]},
      {"name": "TaskSounds", "children": [)" +
           tasks + "]}," + source_json("ParSound", "reward_burst") + "," + source_json("TouchSound", "touch") + R"(,
      {"name": "NextBtn", "position": [10, -0.29, -1], "children": [
        {"name": "Replay", "position": [0, 0.8, 0], "components": [)" +
           square(70) + R"(, {"type": "TouchButton", "targetObject": "Controller", "TouchUp": "OnReplayBtn"}]},
        {"name": "Home", "position": [0, -0.8, 0], "components": [)" +
           square(70) + R"(, {"type": "TouchButton", "targetObject": "Controller", "TouchUp": "OnHomeBtn"}]}]},
      {"name": "boxcol", "position": [0, 0, -5], "components": [{"type": "BoxCollider", "enabled": false, "size": [15, 10, 0.2]}]}
    ]})";
}

void DecorTest::SetUp() {
    SceneTest::SetUp();
    // Class-wide, so a test that ended mid-level must not leak into the next.
    game::DecorObj::next = false;
    game::DecorObj::Drag_Count = 0;
}

// The old engine is destroyed before the new one is built; a plain assignment would construct the
// second while the first was still alive. No scene is loaded here, so the caller has to load one
// again afterwards.
void DecorTest::restart() {
    engine_.reset();
    engine_ = std::make_unique<eng::Engine>(config(), eng::desktop::install());
    game::DecorObj::next = false;
    game::DecorObj::Drag_Count = 0;
    game::GameManager::reset_for_new_run();
}

void DecorTest::build(const DecorSetup& setup) { load_json(decor_scene(setup)); }

game::DecorObj& DecorTest::controller() { return obj("Controller").get<game::DecorObj>(); }

eng::GameObject& DecorTest::sticker(int i) { return obj("Stickers/Sticker" + std::to_string(i)); }

// Takes the sticker's name without the prefix: "Sticker0" reads the sprite of "Marks/PSticker0".
float DecorTest::mark_alpha(const std::string& name) { return obj("Marks/P" + name).get<eng::Sprite>().color.a; }

bool DecorTest::playing(const std::string& path) { return obj(path).get<eng::AudioSource>().is_playing(); }

}  // namespace decor_test
