/*
 * Plays real scenes by queuing pointer events and stepping frames, and counts the sounds,
 * particles and ads that result. Queued input takes effect at the next frame, so each press, move
 * or release is followed by at least one step. The waits come in two kinds, plain ones and ones
 * that also close interstitials as they appear.
 */
#include "support/scene_fixture.hpp"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/platform/desktop/simulated_ads_sdk.hpp"
#include "engine/render/particles.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/ads_sdk.hpp"
#include "engine/services/service_host.hpp"
#include "game/shell/game_manager.hpp"
#include "support/pointer.hpp"

namespace testing_support {

void SceneTest::SetUp() {
    EngineTest::SetUp();
    game::GameManager::reset_for_new_run();
}

void SceneTest::load_scene(const std::string& name) {
    // Each test has a new engine, so the list is read on its first load and reused after that.
    if (engine().scenes().build_list().empty()) engine().scenes().read_build_list();
    engine().scenes().load_now(name);
}

void SceneTest::enter_from_menu(const std::string& name) {
    load_scene("1Mainmenu");
    run_for(1.0);
    load_scene(name);
}

const std::string& SceneTest::scene() { return engine().scenes().current(); }

void SceneTest::tap(eng::Vec3 at) {
    press_at(at);
    step(5);
    release_at(at);
    step(6);
}

// The position is read once, so press and release use the same world point even if the object
// moves in between.
void SceneTest::tap(const std::string& path) { tap(obj(path).transform().position()); }

void SceneTest::drag(eng::Vec3 from, eng::Vec3 to, int moves, bool release) {
    press_at(from);
    step();
    for (int i = 1; i <= moves; ++i) {
        // With 10 moves, the third lands 0.3 of the way along and the last exactly on the end
        // point. With 0 moves the loop is skipped, so nothing divides by zero.
        move_to(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
        step();
    }
    // Without the release the pointer stays down, so a test can look at the scene in mid-drag.
    if (release) {
        release_at(to);
        step();
    }
}

int SceneTest::step_until(const std::function<bool()>& done, int limit) {
    for (int i = 1; i <= limit; ++i) {
        // Steps before asking, so a condition that already holds still costs one frame and returns
        // 1. The default limit of 1200 frames is 20 seconds.
        step();
        if (done()) return i;
    }
    return -1;
}

int SceneTest::step_until_past_ads(const std::function<bool()>& done, int limit) {
    return step_until([&] {
        // Closed before the condition is asked, so it is judged with the ad already dismissed.
        close_ad();
        return done();
    }, limit);
}

void SceneTest::run_for_past_ads(double seconds) {
    const double end = engine().time().real_time + seconds - 1e-9;
    // Measured in real time, since the game clock may stop while an ad is up.
    while (engine().time().real_time < end) {
        step();
        close_ad();
    }
}

bool SceneTest::close_ad() {
    // Asking for the SDK would make the services in a scene that has none.
    if (!eng::world().try_find("Services")) return false;
    auto* sim = eng::desktop::simulated_ads();
    return sim && sim->close_interstitial();
}

int SceneTest::sounds_playing_under(const std::string& path) {
    int n = 0;
    // Looks at the object's children; a source on the object itself isn't counted.
    for (const eng::GameObject* c : obj(path).children())
        if (const auto* s = c->try_get<eng::AudioSource>(); s && s->is_playing()) ++n;
    return n;
}

int SceneTest::particles_playing_under(const std::string& path) {
    int n = 0;
    for (const eng::GameObject* c : obj(path).children())
        if (const auto* p = c->try_get<eng::ParticleSystem>(); p && p->is_playing()) ++n;
    return n;
}

int SceneTest::interstitials_shown() {
    const nlohmann::json all = eng::services().ads().record();
    int n = 0;
    // The list can hold other formats too, so entries are counted by format and not by its size.
    for (const auto& r : all["shown"]) n += r["format"] == "interstitial" ? 1 : 0;
    return n;
}

}  // namespace testing_support
