/*
 * Plays the splash as a chain in which each step names the method that its tween or animation
 * calls when done. Those names must match the ones registered in reflect_class, so a method is
 * renamed in both places. The three words take 0.5 s each, then come the hat's clip and a 1 s
 * slide of the menu panel.
 */
#include "game/frontend/logo.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/sprite_animation.hpp"
#include "engine/tween/tween.hpp"
#include "game/frontend/mainmenu.hpp"

namespace game {

void Logo::reflect_class() {
    eng::registry()
        .add<Logo>("Logo")
        .method("StartLogo", &Logo::StartLogo)
        .method("ScaleMopel", &Logo::ScaleMopel)
        .method("ScaleQuorra", &Logo::ScaleQuorra)
        .method("AnimHat", &Logo::AnimHat)
        .method("LoadNextObject", &Logo::LoadNextObject)
        .method("StartMenu", &Logo::StartMenu);
}

// Scales the word to 1 and calls `then` on this object, not on the word that is being scaled.
void Logo::pop(const char* word, const char* then) {
    eng::tween::scale_to(eng::find(word), {.to = {.x = 1.0f, .y = 1.0f}, .time = kPopTime, .ease = "easeOutElastic",
                                           .on_complete = then, .on_complete_target = game_object()});
}

void Logo::StartLogo() { pop("Zarvi", "ScaleMopel"); }
void Logo::ScaleMopel() { pop("Mopel", "ScaleQuorra"); }
void Logo::ScaleQuorra() { pop("Quorra", "AnimHat"); }

void Logo::AnimHat() {
    auto& hat = eng::find("HatAnim").get<eng::SpriteAnimation>();
    // This handler replaces whatever the animation had, by name and in code.
    hat.on_complete = nullptr;
    // The completion is set before play, so even a very short clip finds it in place.
    hat.on_complete_method = "LoadNextObject";
    hat.on_complete_target = eng::ObjectRef(game_object());
    hat.play();
}

void Logo::LoadNextObject() {
    eng::tween::move_to(eng::find("MainMenu"), {.to = {.x = 0.0f, .y = 0.0f, .z = 0.0f}, .time = kPanelTime, .ease = "linear",
                                                 .on_complete = "StartMenu", .on_complete_target = game_object()});
}

// The menu component sits on "Camera" and has its own guards against starting the rock and pulse
// twice, so this second call is expected.
void Logo::StartMenu() { eng::find("Camera").get<mainmenu>().StartMenuObjects(); }

}  // namespace game
