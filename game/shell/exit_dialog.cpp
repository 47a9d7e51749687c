/*
 * Runs the quit dialog as a two-state switch shared by the back key and the dialog's buttons.
 * start hooks on_back to the key, which calls open or BtnNo depending on open_. Both of those keep
 * open_, the flag in GameManager and the two menu buttons in step.
 */
#include "game/shell/exit_dialog.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/tween/tween.hpp"
#include "game/shell/back_key.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/touch_button.hpp"

namespace game {
namespace {

void set_menu_buttons(bool enabled) {
    eng::find("Play").get<TouchButton>().set_enabled(enabled);
    eng::find("privacybtn").get<TouchButton>().set_enabled(enabled);
}

}  // namespace

void ExitDialog::reflect_class() {
    eng::registry()
        .add<ExitDialog>("ExitDialog")
        .static_field("exitcheck", &ExitDialog::exitcheck)
        .method("BtnYes", &ExitDialog::BtnYes)
        .method("BtnNo", &ExitDialog::BtnNo);
}

void ExitDialog::start() {
    // The static may still hold false from an earlier scene, and the key would then not open the
    // dialog.
    exitcheck = true;
    on_back_key(*this, BackLayer::exit_dialog, [this] { return on_back(); });
}

bool ExitDialog::on_back() {
    // Tested before exitcheck, so an open dialog closes even while exitcheck is false.
    if (open_) {
        BtnNo();
        return true;
    }
    if (!exitcheck) return false;
    open();
    return true;
}

void ExitDialog::open() {
    // Set before the slide runs, so a second key press within its 0.3 s already counts as No.
    open_ = true;
    eng::tween::move_to(game_object(), {.to = {.x = 0.0f, .y = 0.0f, .z = 0.0f}, .time = kSlideTime, .ease = "easeOutQuad"});
    GameManager::Instance().b_ExitDialogEnable = true;
    set_menu_buttons(false);
}

void ExitDialog::BtnYes() { eng::screen().quit(); }

void ExitDialog::BtnNo() {
    open_ = false;
    GameManager::Instance().b_ExitDialogEnable = false;
    eng::tween::move_to(game_object(), {.to = {.x = kParkedX, .y = 0.0f, .z = 0.0f}, .time = kSlideTime, .ease = "easeOutQuad"});
    set_menu_buttons(true);
}

}  // namespace game
