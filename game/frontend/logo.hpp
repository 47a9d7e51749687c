#pragma once
#include "engine/core/component.hpp"

namespace game {

// The maker's splash: "Zarvi", "Mopel" and "Quorra" pop up one after another, "HatAnim" plays
// its clip, the "MainMenu" panel slides in and the menu's fly-in runs again. Each step is the
// completion of the one before, called by name on this component's object; the scene starts
// the chain by calling StartLogo.
class Logo : public eng::Component {
public:
    static constexpr float kPopTime = 0.5f;
    static constexpr float kPanelTime = 1.0f;

    static void reflect_class();

    void StartLogo();
    void ScaleMopel();
    void ScaleQuorra();
    void AnimHat();
    // The hat animation's completion; our sprite animations report it without arguments.
    void LoadNextObject();
    void StartMenu();

private:
    void pop(const char* word, const char* then);
};

}  // namespace game
