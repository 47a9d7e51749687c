#pragma once
#include <functional>
#include <string>

#include "engine/base/math.hpp"
#include "support/engine_fixture.hpp"

// Real scenes from the build list, played through the real input path.
namespace testing_support {

class SceneTest : public EngineTest {
protected:
    void SetUp() override;

    // Loads a scene of the build at once, as at start-up; its components start next frame.
    void load_scene(const std::string& name);
    // The way a child arrives: the main menu first (it starts the ad manager and the music),
    // a second in it, then the scene.
    void enter_from_menu(const std::string& name);
    [[nodiscard]] const std::string& scene();

    // A press and a release, with time for a button's scale animations.
    void tap(eng::Vec3 at);
    void tap(const std::string& path);
    // Press at `from`, slide to `to` in `moves` frames; let go there if `release`.
    void drag(eng::Vec3 from, eng::Vec3 to, int moves = 10, bool release = true);

    // Steps until `done` holds; the frames it took, or -1 after `limit`.
    int step_until(const std::function<bool()>& done, int limit = 1200);
    // The same with a grown-up at hand, who closes each full-screen ad the frame it shows (the
    // game stands still under one).
    int step_until_past_ads(const std::function<bool()>& done, int limit = 1200);
    // Real seconds with the same grown-up at hand.
    void run_for_past_ads(double seconds);
    // Closes the interstitial if one shows; whether one did.
    bool close_ad();

    // How many children of the object have a sound playing, or a particle system playing.
    [[nodiscard]] int sounds_playing_under(const std::string& path);
    [[nodiscard]] int particles_playing_under(const std::string& path);
    // Interstitials the simulated ads SDK has shown so far.
    [[nodiscard]] int interstitials_shown();
};

}  // namespace testing_support
