/*
 * Gives test buttons something visible and audible to trigger: each handler writes to one shared
 * label and plays a sound. Handlers for a finished tap also raise `taps`, so a test can read the
 * count. Some finish at once, while others are routines that wait between steps and write to the
 * label again later. Since the label is shared, the latest message from any of them is the one
 * shown.
 */
#include "game/test_scenes/shell_test_panel.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/text.hpp"
#include "engine/tween/tween.hpp"
#include "game/shell/sound.hpp"

namespace game {

void ShellTestPanel::reflect_class() {
    eng::registry()
        .add<ShellTestPanel>("ShellTestPanel")
        .field("label", &ShellTestPanel::label)
        .field("hideButton", &ShellTestPanel::hideButton)
        .field("torch", &ShellTestPanel::torch)
        .field("torchEndX", &ShellTestPanel::torchEndX)
        .field("taps", &ShellTestPanel::taps)
        .field("lastNumber", &ShellTestPanel::lastNumber)
        .method("Pressing", &ShellTestPanel::Pressing)
        .method("Tapped", &ShellTestPanel::Tapped)
        .method("TappedNumber", &ShellTestPanel::TappedNumber)
        .method("CountDown", &ShellTestPanel::CountDown)
        .method("HideMe", &ShellTestPanel::HideMe)
        .method("SweepTorch", &ShellTestPanel::SweepTorch);
}

// As the menu does: the kept music object is not restarted when the scene comes back.
void ShellTestPanel::start() { sound::play_unless_playing("BgSound"); }

void ShellTestPanel::say(const std::string& text) { label->get<eng::Text>().text = text; }

// Leaves `taps` alone, so a press followed by its release handler counts once.
void ShellTestPanel::Pressing() {
    say("Holding...");
    sound::play("TouchSound");
}

void ShellTestPanel::Tapped() {
    ++taps;
    say("Tapped!");
    sound::play("ParSound");
    sound::play_random_child("TaskSounds", 4);
}

void ShellTestPanel::TappedNumber(int number) {
    ++taps;
    lastNumber = number;
    say("Number " + std::to_string(number));
    sound::play("ParSound");
}

// Counts the tap before the first wait, then shows 3, 2 and 1 for half a second each, so "Go!"
// comes about 1.5 seconds after the start.
eng::Routine ShellTestPanel::CountDown() {
    ++taps;
    for (int n = 3; n > 0; --n) {
        say(std::to_string(n) + "...");
        sound::play("TouchSound");
        co_await eng::seconds(0.5);
    }
    say("Go!");
    sound::play_random_child("TaskSounds", 4);
}

void ShellTestPanel::HideMe() {
    ++taps;
    say("Hidden! Back soon");
    hideButton->set_active(false);
    // The button's own routines end with it hidden, so the panel brings it back.
    start_routine(BringBack(), "ShellTestPanel.BringBack");
}

// Runs as the panel's routine, so hiding the button does not end it; the panel's own object has to
// stay active for the 1.5 seconds.
eng::Routine ShellTestPanel::BringBack() {
    co_await eng::seconds(1.5);
    hideButton->set_active(true);
    say("Back again");
}

eng::Routine ShellTestPanel::SweepTorch() {
    ++taps;
    say("Fixing the cracks");
    // Read before the tween starts, because afterwards the torch's position is no longer the place
    // to return to.
    const float home = torch->transform().position().x;
    eng::tween::move_to(*torch, {.to = {.x = torchEndX}, .time = 2.5f, .ease = "easeInOutSine"});
    // Outlasts the 2.5 second sweep by 0.2 seconds, so the outward move is over before the return
    // tween starts on the same object.
    co_await eng::seconds(2.7);
    say("All fixed!");
    sound::play_random_child("TaskSounds", 4);
    eng::tween::move_to(*torch, {.to = {.x = home}, .time = 1.0f, .ease = "easeInOutSine"});
}

}  // namespace game
