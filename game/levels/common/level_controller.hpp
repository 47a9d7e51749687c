#pragma once
#include <string>
#include <type_traits>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

// What every level controller carries, registered in one call. Each controller stays its own
// class with its own fields; this only spares it the list every controller repeats:
//   void CleaningObj::reflect_class() {
//       register_level_controller<CleaningObj>("CleaningObj")
//           .static_field("binCount", &CleaningObj::binCount)
//           .method("Slide_Click", &CleaningObj::Slide_Click);
//   }
// registers, where the class declares them: the fields `Drag`, `c`, `obj1`, `MyCamera`, `isOk`,
// `Obj`, `bar`, `once`; the class-wide `next`; the methods `Adding`, `CompAnim`, `CallAd`,
// `OnNextBtn`, `gohome`. `Drag`, `c`, `next` and `Adding` are required.
//
// The level's drags and triggers reach the controller with level::controller<CleaningObj>().
namespace game {

template <typename T>
eng::ClassBuilder<T> register_level_controller(std::string name) {
    static_assert(std::is_base_of_v<eng::Component, T>);
    static_assert(std::is_same_v<decltype(T::next), bool>, "the finale flag is a class-wide bool");
    auto b = eng::registry().add<T>(std::move(name));
    b.field("Drag", &T::Drag).field("c", &T::c).static_field("next", &T::next);
    if constexpr (requires { &T::obj1; }) b.field("obj1", &T::obj1);
    if constexpr (requires { &T::MyCamera; }) b.field("MyCamera", &T::MyCamera);
    if constexpr (requires { &T::isOk; }) b.field("isOk", &T::isOk);
    if constexpr (requires { &T::Obj; }) b.field("Obj", &T::Obj);
    if constexpr (requires { &T::bar; }) b.field("bar", &T::bar);
    if constexpr (requires { &T::once; }) b.field("once", &T::once);
    b.method("Adding", &T::Adding);
    if constexpr (requires { &T::CompAnim; }) b.method("CompAnim", &T::CompAnim);
    if constexpr (requires { &T::CallAd; }) b.method("CallAd", &T::CallAd);
    if constexpr (requires { &T::OnNextBtn; }) b.method("OnNextBtn", &T::OnNextBtn);
    if constexpr (requires { &T::gohome; }) b.method("gohome", &T::gohome);
    return b;
}

namespace level {

// The scene object that carries the level's controller.
inline constexpr const char* kControllerObject = "Controller";

// The controller of type T on "Controller"; throws eng::MissingError (ending the calling step)
// when the object or the component is not there.
template <typename T>
[[nodiscard]] T& controller() {
    return eng::find(kControllerObject).get<T>();
}

}  // namespace level
}  // namespace game
