#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace game {

// The handlers behind the ShellTest scene's buttons: each says on the label what happened and
// plays a sound, so a tap can be checked by eye, by ear and by tests.
class ShellTestPanel : public eng::Component {
public:
    eng::ObjectRef label;       // an object with a Text
    eng::ObjectRef hideButton;  // the button that hides itself
    eng::ObjectRef torch;       // carries the CollisionScript across the cracks
    float torchEndX = 6.5f;
    int taps = 0;  // completed taps of any button, for the driver's `field`
    int lastNumber = 0;

    void start() override;

    void Pressing();  // a TouchDown handler
    void Tapped();
    void TappedNumber(int number);
    eng::Routine CountDown();  // runs on after the button is done
    void HideMe();  // hides its own button, which comes back a little later
    eng::Routine SweepTorch();

    static void reflect_class();

private:
    void say(const std::string& text);
    eng::Routine BringBack();
};

}  // namespace game
