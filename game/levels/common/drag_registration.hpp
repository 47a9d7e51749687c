#pragma once
#include <string>

#include "engine/core/registry.hpp"
#include "game/levels/common/level_drag.hpp"

// Registration of the level drags' fields, for their reflect_class():
//   void DecorDrag::reflect_class() { register_level_drag<DecorDrag>("DecorDrag"); }
//   void TruckLoadDrag::reflect_class() {
//       register_level_drag<TruckLoadDrag>("TruckLoadDrag", DragFields::truck);
//   }
// Both return the builder, so a class can go on with its own fields and methods.
namespace game {

enum class DragFields {
    standard,  // screenPoint, offset, Pos, cPos, Sort, distance, Result, CPosition, Diff, a
    truck,     // screenPoint, offset, Pos, cPos, Sort, distance, a
};

template <typename T>
eng::ClassBuilder<T> register_level_drag(std::string name, DragFields set = DragFields::standard) {
    static_assert(std::is_base_of_v<LevelDrag, T>);
    auto b = eng::registry().add<T>(std::move(name));
    b.field("screenPoint", &T::screenPoint)
        .field("offset", &T::offset)
        .field("Pos", &T::Pos)
        .field("cPos", &T::cPos)
        .field("Sort", &T::Sort)
        .field("distance", &T::distance);
    if (set == DragFields::standard)
        b.field("Result", &T::Result).field("CPosition", &T::CPosition).field("Diff", &T::Diff);
    b.field("a", &T::a).method("OnEnableFalse", &T::OnEnableFalse);
    return b;
}

}  // namespace game
