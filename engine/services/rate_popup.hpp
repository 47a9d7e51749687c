#pragma once
#include <functional>
#include <string>

#include "engine/core/component.hpp"

namespace eng {

class ParentalGate;
class Settings;

// The rate prompt's own settings: put one in a scene to have the prompt at all. Without one,
// show_if_due does nothing.
class RatePopupSettings : public Component {
public:
    int minSessions = 3;
    int minPlaySeconds = 600;
    int minCustomEvents = 2;
    std::string packageName;  // whose store page the Rate button opens
    static void reflect_class();
};

enum class RateShow { Shown, NotDue, NoSettings };

// The friendly "do you like the game?" prompt. Its counters live in the persistent settings, so
// they add up across runs: "rate.sessions" (runs), "rate.playSeconds" (game time played),
// "rate.events" (custom events); "rate.done" is 1 once the grown-up has rated. It shows at most
// once a run, only when every counter has reached its minimum, and its store link sits behind
// the parental gate.
class RatePopup {
public:
    static constexpr const char* kSessions = "rate.sessions";
    static constexpr const char* kPlaySeconds = "rate.playSeconds";
    static constexpr const char* kEvents = "rate.events";
    static constexpr const char* kDone = "rate.done";

    RatePopup(Settings& settings, ParentalGate& gate) : settings_(settings), gate_(gate) {}

    void begin_session();               // once per run
    void add_play_time(double seconds);  // every frame; stored every half minute
    [[nodiscard]] RateShow show_if_due(std::function<void()> on_closed = {});
    void count_custom_event();

    [[nodiscard]] bool showing() const { return showing_; }
    // The panel's buttons.
    void rate();     // opens the parental gate; passing it opens the store page and closes the prompt
    void not_now();  // closes; every counter starts again from zero

    [[nodiscard]] int play_seconds() const;

private:
    const RatePopupSettings* find_settings() const;
    void store_play_time();
    void close();

    Settings& settings_;
    ParentalGate& gate_;
    bool showing_ = false;
    bool shown_this_run_ = false;
    double unsaved_play_ = 0;
    std::string package_;
    std::function<void()> on_closed_;
};

}  // namespace eng
