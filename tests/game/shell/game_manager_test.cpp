#include <gtest/gtest.h>

#include "game/shell/game_manager.hpp"
#include "support/engine_fixture.hpp"

using testing_support::EngineTest;

namespace {

class GameManagerTest : public EngineTest {};

TEST_F(GameManagerTest, OneInstanceMadeOnFirstUseKeepsItsValuesAcrossSceneLoadsNotRestarts) {
    game::GameManager::reset_for_new_run();
    game::GameManager& gm = game::GameManager::Instance();
    EXPECT_EQ(gm.ColorTray, 0);
    EXPECT_FALSE(gm.b_ExitDialogEnable);
    gm.ColorTray = 3;
    engine().unload_scene();
    EXPECT_EQ(&game::GameManager::Instance(), &gm);
    EXPECT_EQ(game::GameManager::Instance().ColorTray, 3);
    game::GameManager::reset_for_new_run();  // a new run of the app
    EXPECT_EQ(game::GameManager::Instance().ColorTray, 0);
}

}  // namespace
