/*
 * Checks how long the one GameManager instance keeps its values: they outlive an unloaded scene
 * and return to 0 and false on reset_for_new_run. The second test reaches the same two fields
 * through the class registry, by name and static address. The instance outlives a scene, so the
 * first test resets it before looking at the defaults.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"
#include "engine/scene/field_json.hpp"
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

// The driver's `static GameManager.ColorTray` reads the live instance, also after a new run.
TEST_F(GameManagerTest, ItsFieldsReadByClassNameFollowTheOneInstance) {
    const eng::ClassInfo* info = eng::registry().find("GameManager");
    ASSERT_NE(info, nullptr);
    const eng::FieldInfo* tray = info->find_static("ColorTray");
    const eng::FieldInfo* dialog = info->find_static("b_ExitDialogEnable");
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(dialog, nullptr);
    game::GameManager::Instance().ColorTray = 3;
    game::GameManager::Instance().b_ExitDialogEnable = true;
    EXPECT_EQ(eng::read_field(tray->static_address, *tray), 3);
    EXPECT_EQ(eng::read_field(dialog->static_address, *dialog), true);
    // The two FieldInfo pointers found before the reset are read again after it, so they must
    // still lead to the live fields, now back at 0 and false.
    game::GameManager::reset_for_new_run();
    EXPECT_EQ(eng::read_field(tray->static_address, *tray), 0);
    EXPECT_EQ(eng::read_field(dialog->static_address, *dialog), false);
}

}  // namespace
