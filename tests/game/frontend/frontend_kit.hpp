#pragma once
// The front end's fixture: real scene files from the build list, the simulated ads SDK on the
// lockstep clock with short latencies, and taps through the real input path.
#include <string>

#include "support/services_test_kit.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/tween/tween.hpp"
#include "game/shell/exit_dialog.hpp"
#include "game/shell/game_manager.hpp"
#include "support/pointer.hpp"

namespace frontend_test {

class FrontendTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Class-wide state lives as long as the program; each test stands for a fresh run.
        game::ExitDialog::exitcheck = false;
        game::GameManager::reset_for_new_run();
        install_sim();
    }

    // Loads a scene of the build as at start-up; its components start in the next frame. Inline
    // scenes (load_json) run without a build list, so a load by index there only logs an error.
    void load_scene(const std::string& name) {
        if (engine().scenes().build_list().empty()) engine().scenes().read_build_list();
        engine().scenes().load_now(name);
    }

    // A press and a release at a world point, with time for the button's 0.05 s scale animations.
    void tap(eng::Vec3 at) {
        testing_support::press_at(at);
        step(5);
        testing_support::release_at(at);
        step(6);
    }
    void tap(const std::string& path) { tap(obj(path).transform().position()); }

    // Real seconds with a grown-up at hand, who closes each interstitial the frame it shows
    // (the game stands still under one).
    void run_for_past_ads(double seconds) {
        const double end = engine().time().real_time + seconds - 1e-9;
        while (engine().time().real_time < end) {
            step();
            if (auto* sim = eng::desktop::simulated_ads()) sim->close_interstitial();
        }
    }

    [[nodiscard]] static bool logged(const std::string& text) { return eng::log().contains(text); }
    [[nodiscard]] static int count_lines(const std::string& line) {
        int n = 0;
        for (const auto& l : eng::log().lines()) n += l == line ? 1 : 0;
        return n;
    }
    [[nodiscard]] const std::string& scene() { return engine().scenes().current(); }
};

}  // namespace frontend_test
