#pragma once
#include <string>

namespace eng {
class GameObject;
}

// The target mark of a dragged object is the scene object "P" followed by its name ("Hammer"
// goes on "PHammer"). Its sprite is coloured white and only the alpha says what it shows:
// 0.5 while the object is held, 0 again on release, 1 once the object is placed.
namespace game {

[[nodiscard]] std::string target_mark_name(const eng::GameObject& obj);
// The shown mark; throws eng::MissingError when it is not there (the calling step ends).
[[nodiscard]] eng::GameObject& target_mark(const eng::GameObject& obj);

// The object's sprite coloured (1, 1, 1, alpha); throws when it has no sprite.
void tint_white(eng::GameObject& obj, float alpha);

void show_mark_held(const eng::GameObject& obj);    // alpha 0.5
void hide_mark(const eng::GameObject& obj);         // alpha 0
void show_mark_placed(const eng::GameObject& obj);  // alpha 1

// World distance between the object and its mark, over all three axes.
[[nodiscard]] float distance_to_mark(const eng::GameObject& obj);

}  // namespace game
