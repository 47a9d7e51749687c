#pragma once
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/base/math.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "support/scene_fixture.hpp"

// What every level promises, checked once for all of them: one row per level of the game's level
// table (assets/levels.json), with what the table does not say, how the level plays, from
// level_rows.cpp. A level's own tests keep only its own steps.
namespace level_contract {

class LevelContractTest;

enum class Intro {
    none,        // nothing covers the scene at the start
    bar,         // the intro panel and its bar; no ad
    bar_and_ad,  // the same, and one interstitial while the bar grows
};

// How a level plays, beside what its row of the level table says.
struct LevelPlay {
    const char* scene;                // the table's row
    game::level::RewardOrder reward;  // task_sound_after: the first Adding plays no "TaskSounds"
    eng::Vec2 next_point;             // where "NextBtn" springs to
    float next_delay;                 // seconds after the frame the finale ran
    Intro intro;
    // Plays the level's last task the child's way, up to the frame it sets `next`.
    void (*finish)(LevelContractTest&);
    const char* next_tap = "NextBtn";  // the button inside the Next panel that goes on
    // Plays it only up to the child's last touch, where a finale waits for something to play
    // out first (a zoom-out); none: `finish` ends at the last touch.
    void (*last_touch)(LevelContractTest&) = nullptr;
};

struct LevelRow : LevelPlay {
    // From the level table:
    std::string controller;   // its class, on "Controller"
    std::string next_loads;   // the scene a tap on `next_tap` loads
    std::string home_loads;   // the scene Home in its corner loads
    std::optional<int> lock;  // "Lock" the finale raises to; none: left alone
};

const std::vector<LevelRow>& level_rows();

inline void PrintTo(const LevelRow& row, std::ostream* os) { *os << row.scene; }

class LevelContractTest : public testing_support::SceneTest, public ::testing::WithParamInterface<LevelRow> {
public:
    // The level's controller and its fields, through the registry (the row names the class).
    [[nodiscard]] eng::Component& controller();
    [[nodiscard]] bool& next_flag();
    template <typename T>
    [[nodiscard]] T& field(const std::string& name) {
        return *static_cast<T*>(field_address(name));
    }

    // Waits for the object's drag of type DragT to start, then drags it to `to` (or onto its
    // mark) and lets go.
    template <typename DragT>
    void drag_onto(const std::string& path, eng::Vec3 to) {
        eng::GameObject& o = obj(path);
        ASSERT_NE(step_until([&] { return o.try_get<DragT>() && o.try_get<DragT>()->started(); }), -1)
            << path << " never became draggable";
        drag(o.transform().position(), to);
    }
    template <typename DragT>
    void place_on_mark(const std::string& path) {
        drag_onto<DragT>(path, obj_named("P" + obj(path).name()).transform().position());
    }
    eng::GameObject& obj_named(const std::string& name);
    // The child closes an interstitial that is up.
    void close_interstitial();

    // The row's level as the child reaches it: from the main menu.
    void enter_level();
    // Steps until the level's scene has gone (a load happened); false after `limit` frames.
    bool until_left(int limit = 120);

    using SceneTest::drag;
    using SceneTest::obj;
    using SceneTest::run_for;
    using SceneTest::step;
    using SceneTest::step_until;
    using SceneTest::tap;

protected:
    void SetUp() override;
    // Settings on disk, as on a device: what a killed app finds at its next start.
    eng::EngineConfig config() override;
    void* field_address(const std::string& name);

private:
    eng::ObjectId level_controller_{};
};

}  // namespace level_contract
