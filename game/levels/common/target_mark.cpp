/*
 * Finds a dragged object's mark by name and shows its state through sprite alpha; the lookup is
 * repeated on each call, so renaming the object changes which mark it gets.
 */
#include "game/levels/common/target_mark.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/sprite.hpp"

namespace game {

std::string target_mark_name(const eng::GameObject& obj) { return "P" + obj.name(); }

eng::GameObject& target_mark(const eng::GameObject& obj) { return eng::find(target_mark_name(obj)); }

// Replaces the whole colour, so a tint set on the sprite earlier is lost.
void tint_white(eng::GameObject& obj, float alpha) { obj.get<eng::Sprite>().color = {1, 1, 1, alpha}; }

void show_mark_held(const eng::GameObject& obj) { tint_white(target_mark(obj), 0.5f); }
void hide_mark(const eng::GameObject& obj) { tint_white(target_mark(obj), 0.0f); }
void show_mark_placed(const eng::GameObject& obj) { tint_white(target_mark(obj), 1.0f); }

float distance_to_mark(const eng::GameObject& obj) {
    return eng::distance(obj.transform().position(), target_mark(obj).transform().position());
}

}  // namespace game
