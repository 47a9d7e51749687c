/*
 * Enters each effect component of the included headers in the engine's registry by calling its own
 * reflect_class once; a new effect needs its line in this list to be registered along with them.
 */
#include "game/effects/register_effects.hpp"

#include "game/effects/blink_effects.hpp"
#include "game/effects/collision_script.hpp"
#include "game/effects/reverse_normals.hpp"
#include "game/effects/screen_pin.hpp"
#include "game/effects/scrolling_backgrounds.hpp"
#include "game/effects/tap_answers.hpp"
#include "game/effects/tap_sparkles.hpp"
#include "game/effects/tween_effects.hpp"

namespace game {

void register_effects_components() {
    selectEffect::reflect_class();
    ScaleBtnEffect::reflect_class();
    ArrowEffect::reflect_class();
    ButtonEffect::reflect_class();
    HandMove::reflect_class();
    HandRight::reflect_class();
    DownArrowEffect::reflect_class();
    LeftArrowEffect::reflect_class();
    LoopRotate::reflect_class();
    Rotation::reflect_class();
    ReadyEffect::reflect_class();
    BlinkEffect::reflect_class();
    CollisionScript::reflect_class();
    bgScrollling::reflect_class();
    ScrollScript::reflect_class();
    Done_BGScroller::reflect_class();
    ReverseNormals::reflect_class();
    TapSparkles::reflect_class();
    ScreenPin::reflect_class();
    // takes_presses looks this component up by the string "HappyTap", so the name it registers
    // under and that string have to change together.
    HappyTap::reflect_class();
    LockedCard::reflect_class();
}

}  // namespace game
