/*
 * Drives the Cleaning scene for the tests: it resets the shared counters, plays the intro through,
 * brings tools in and moves the finger. Tests call start_level first, since the other helpers look
 * up objects of the loaded scene. A held tool goes through pick_up_and_bring, then rub, then
 * let_go, and the steps in between let the game see each pointer change.
 */
#include "cleaning_kit.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/sprite.hpp"
#include "game/levels/cleaning/cleaning_drag.hpp"
#include "game/levels/common/level_controller.hpp"
#include "support/pointer.hpp"

namespace cleaning_test {

using testing_support::move_to;
using testing_support::press_at;
using testing_support::release_at;

void CleaningTest::SetUp() {
    SceneTest::SetUp();
    // Class-wide, so a test that ended mid-level must not leak into the next.
    game::CleaningObj::next = false;
    game::CleaningObj::binCount = 0;
    game::CleaningObj::Clean = 0;
}

void CleaningTest::start_level() {
    load_scene("Cleaning");
    step();
    ASSERT_NE(step_until([&] { return !controller().isOk; }, 400), -1) << "the intro never ended";
}

game::CleaningObj& CleaningTest::controller() { return game::level::controller<game::CleaningObj>(); }

bool CleaningTest::draggable(const eng::GameObject& o) const {
    const auto* d = o.try_get<game::CleaningDrag>();
    return d && d->started();
}

eng::GameObject& CleaningTest::bring_tool(int index) {
    // Adding moves c on by one before it brings a tool, so c is set one short: for tool 2 it
    // starts at 1.
    controller().c = index - 1;
    obj("Controller").send("Adding");
    eng::GameObject& tool = *controller().Drag.at(static_cast<std::size_t>(index));
    EXPECT_NE(step_until([&] { return draggable(tool); }, 300), -1) << tool.path() << " never became draggable";
    return tool;
}

float CleaningTest::overlay(const std::string& equipment, int k) {
    eng::GameObject& o = obj("Equipment/" + equipment).child(static_cast<std::size_t>(k));
    // A group has no sprite of its own, so its first child speaks for all of it.
    const eng::GameObject& pic = o.try_get<eng::Sprite>() ? o : o.child(0);
    return pic.get<eng::Sprite>().color.a;
}

void CleaningTest::set_overlay(const std::string& equipment, int k, float alpha) {
    eng::GameObject& o = obj("Equipment/" + equipment).child(static_cast<std::size_t>(k));
    if (auto* s = o.try_get<eng::Sprite>()) s->color.a = alpha;
    for (eng::GameObject* part : o.children()) part->get<eng::Sprite>().color.a = alpha;
}

bool CleaningTest::playing(const std::string& sound) { return eng::find(sound).get<eng::AudioSource>().is_playing(); }

void CleaningTest::pick_up_and_bring(eng::GameObject& tool, eng::Vec3 at) {
    const eng::Vec3 from = tool.transform().position();
    press_at(from);
    step();
    for (int i = 1; i <= 6; ++i) {
        // Goes in sixths of the way, one per frame, so the sixth move ends on `at`.
        move_to(from + (at - from) * (static_cast<float>(i) / 6.0f));
        step();
    }
}

int CleaningTest::rub(const eng::GameObject& tool, eng::Vec3 at, int frames) {
    const eng::ObjectId id = tool.id();
    for (int i = 0; i < frames; ++i) {
        // Tested before each move, so a tool put away in the very last frame still returns
        // `frames`; callers that expect less need some slack.
        if (!world().get(id)->active_self()) return i;
        // Swinging between +0.3 and -0.3 moves the tool 0.6 from one frame to the next, and a tool
        // held still would fade nothing.
        move_to(at + eng::Vec3{i % 2 == 0 ? 0.3f : -0.3f, 0, 0});
        step();
    }
    return frames;
}

void CleaningTest::let_go(eng::Vec3 at) {
    release_at(at);
    step();
}

}  // namespace cleaning_test
