#pragma once
#include <string_view>

namespace eng {
class GameObject;
}

// The steps a level's stages repeat: the equipment the child may tap next, and the hint marker
// that points at it.
//   level::set_tappable("SeeSaw", true);   // its TouchButton and its collider, together
//   level::show_indicator(2);              // child 2 of "Indicators"
// A missing object or component throws eng::MissingError, ending the calling step before
// anything has changed.
namespace game::level {

// The scene object holding the hint markers, one child per stage.
inline constexpr const char* kIndicators = "Indicators";

// The object's TouchButton and its collider enabled or disabled together, so it can neither be
// tapped nor block a ray while it is off.
void set_tappable(eng::GameObject& equipment, bool on);
void set_tappable(std::string_view equipment, bool on);

// Only the TouchButton; the collider stays as it is (a button whose collider the stage keeps).
void set_button_enabled(eng::GameObject& equipment, bool on);
void set_button_enabled(std::string_view equipment, bool on);

// Child k of "Indicators" shown or hidden.
void show_indicator(int k);
void hide_indicator(int k);

}  // namespace game::level
