/*
 * Checks what a level's end and start do to the saved lock and the finale flag. The fixture loads
 * a scene holding just a main camera; a parameterized suite runs each lock case through
 * finish_level alone, then through save_progress followed by finish_level, and a last test covers
 * scene_start. The lock lives in the engine settings, so each case writes its own starting value
 * first.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/engine.hpp"
#include "engine/core/camera.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/shell/game_manager.hpp"
#include "support/engine_fixture.hpp"

namespace {

class LevelFinishTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Aspect 2 differs from the 1.5 expected after scene_start, so that check cannot pass on
        // the loaded value.
        load_json(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera",
                      "components": [{"type": "Camera", "aspect": 2}]}]})");
        step();
    }
    static int lock() { return eng::settings().get(game::prefs::kLock); }
};

struct LockCase {
    int before;
    // Empty for a level that unlocks nothing; the lock must then stay as it was.
    std::optional<int> unlocks;
    int after;
};
void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.before << " -> " << (c.unlocks ? std::to_string(*c.unlocks) : "none");
}

class FinishLockTest : public LevelFinishTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(FinishLockTest, FinishingRaisesLockFromBelowOnlyAndSetsTheFlag) {
    const LockCase& c = GetParam();
    eng::settings().set(game::prefs::kLock, c.before);
    bool next = false;
    game::level::finish_level(next, c.unlocks);
    EXPECT_TRUE(next);
    EXPECT_EQ(lock(), c.after);
}

// The unlock alone, for a finale that comes later: the same rule, and no flag yet.
TEST_P(FinishLockTest, SavingProgressRaisesLockTheSameWayAndTheFinishAddsNothing) {
    const LockCase& c = GetParam();
    eng::settings().set(game::prefs::kLock, c.before);
    game::level::save_progress(c.unlocks);
    EXPECT_EQ(lock(), c.after);
    bool next = false;
    game::level::finish_level(next, c.unlocks);
    EXPECT_EQ(lock(), c.after) << "the finish that follows changes nothing more";
}

// The larger number wins: from 2, unlocking 1 leaves 2, while from 0, unlocking 2 goes straight to
// 2.
INSTANTIATE_TEST_SUITE_P(Locks, FinishLockTest,
                         ::testing::Values(LockCase{0, 1, 1}, LockCase{1, 1, 1}, LockCase{2, 1, 2},
                                           LockCase{0, 2, 2}, LockCase{1, 2, 2}, LockCase{2, 2, 2},
                                           LockCase{1, std::nullopt, 1}));

TEST_F(LevelFinishTest, SceneStartDropsALeftoverFlagAndHoldsTheAspect) {
    bool next = true;
    game::level::scene_start(obj("Main Camera").get<eng::Camera>(), next);
    EXPECT_FALSE(next);
    EXPECT_FLOAT_EQ(eng::Camera::main()->aspect, 1.5f);
}

}  // namespace
