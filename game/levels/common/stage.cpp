/*
 * Switches a stage's equipment and hint markers on or off; the forms that take a name look the
 * object up and pass it to the reference forms.
 */
#include "game/levels/common/stage.hpp"

#include <cstddef>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/base/errors.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "game/shell/touch_button.hpp"

namespace game::level {
namespace {

void set_indicator(int k, bool shown) {
    eng::GameObject& markers = eng::find(kIndicators);
    // Checked before the cast, since -1 would become a huge index.
    if (k < 0) throw eng::MissingError(std::string(kIndicators) + " has no child " + std::to_string(k));
    markers.child(static_cast<std::size_t>(k)).set_active(shown);
}

}  // namespace

void set_tappable(eng::GameObject& equipment, bool on) {
    // Both components are fetched before either is changed, so a missing collider throws while the
    // button still has its old state.
    TouchButton& button = equipment.get<TouchButton>();
    eng::Collider& collider = equipment.get<eng::Collider>();
    button.set_enabled(on);
    collider.set_enabled(on);
}

void set_tappable(std::string_view equipment, bool on) { set_tappable(eng::find(equipment), on); }

void set_button_enabled(eng::GameObject& equipment, bool on) { equipment.get<TouchButton>().set_enabled(on); }

void set_button_enabled(std::string_view equipment, bool on) { set_button_enabled(eng::find(equipment), on); }

void show_indicator(int k) { set_indicator(k, true); }
void hide_indicator(int k) { set_indicator(k, false); }

}  // namespace game::level
