/*
 * Keeps a dragged object at a constant gap from the pointer: take_offset stores the gap at the
 * press, pointer_target adds it back.
 */
#include "game/levels/common/drag_base.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"

namespace game {

void DragBase::take_offset() { offset = transform().position() - eng::pointer_world_point(); }

eng::Vec3 DragBase::pointer_target() const { return eng::pointer_world_point() + offset; }

void DragBase::show_cursor() { eng::screen().cursor_visible = true; }

}  // namespace game
