/*
 * Counts runs, play time and custom events in the settings, and decides from them when to ask for
 * a rating. show_if_due() compares the counters with the scene's RatePopupSettings and raises the
 * prompt, which then ends through rate() or not_now(). Both finish in close(), which reports back
 * to whoever asked for the prompt.
 */
#include "engine/services/rate_popup.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/services/parental_gate.hpp"
#include "engine/services/store_link.hpp"
#include "engine/storage/settings.hpp"

namespace eng {

void RatePopupSettings::reflect_class() {
    registry()
        .add<RatePopupSettings>("RatePopupSettings")
        .field("minSessions", &RatePopupSettings::minSessions)
        .field("minPlaySeconds", &RatePopupSettings::minPlaySeconds)
        .field("minCustomEvents", &RatePopupSettings::minCustomEvents)
        .field("packageName", &RatePopupSettings::packageName);
}

namespace {
constexpr double kStoreEvery = 30;  // seconds of play between writes: each write is a synced file
}

void RatePopup::begin_session() { settings_.set(kSessions, settings_.get(kSessions) + 1); }

void RatePopup::add_play_time(double seconds) {
    if (seconds <= 0) return;
    unsaved_play_ += seconds;
    if (unsaved_play_ >= kStoreEvery) store_play_time();
}

void RatePopup::store_play_time() {
    // The setting holds whole seconds, so the fraction is carried over: of 30.4 seconds, 30 are
    // stored and 0.4 waits for the next write.
    const double whole = std::floor(unsaved_play_);
    if (whole < 1) return;
    unsaved_play_ -= whole;
    settings_.set(kPlaySeconds, settings_.get(kPlaySeconds) + static_cast<int>(whole));
}

int RatePopup::play_seconds() const {
    return settings_.get(kPlaySeconds) + static_cast<int>(std::floor(unsaved_play_));
}

const RatePopupSettings* RatePopup::find_settings() const {
    const RatePopupSettings* found = nullptr;
    world().for_each([&](GameObject& o) {
        // The first enabled component on an active object wins; the rest are passed over once one
        // is found.
        if (found || !o.active_in_hierarchy() || o.marked_for_destruction()) return;
        if (auto* s = o.try_get<RatePopupSettings>(); s && s->enabled()) found = s;
    });
    return found;
}

RateShow RatePopup::show_if_due(std::function<void()> on_closed) {
    const RatePopupSettings* s = find_settings();
    if (!s) return RateShow::NoSettings;
    store_play_time();
    const bool due = !showing_ && !shown_this_run_ && settings_.get(kDone) == 0 &&
                     settings_.get(kSessions) >= s->minSessions && play_seconds() >= s->minPlaySeconds &&
                     settings_.get(kEvents) >= s->minCustomEvents;
    if (!due) return RateShow::NotDue;
    showing_ = true;
    shown_this_run_ = true;
    // Copied, because the settings component may go with its scene before the button is pressed.
    package_ = s->packageName;
    on_closed_ = std::move(on_closed);
    return RateShow::Shown;
}

void RatePopup::count_custom_event() {
    settings_.set(kEvents, settings_.get(kEvents) + 1);
    store_play_time();
}

void RatePopup::rate() {
    if (!showing_) return;
    // The prompt stays showing while the gate is open, so after a wrong answer the button can be
    // pressed again.
    gate_.open([this] {
        engine().screen().open_url(store_details_url(package_));
        settings_.set(kDone, 1);
        close();
    });
}

void RatePopup::not_now() {
    if (!showing_) return;
    settings_.set(kSessions, 0);
    settings_.set(kPlaySeconds, 0);
    settings_.set(kEvents, 0);
    unsaved_play_ = 0;
    close();
}

void RatePopup::close() {
    showing_ = false;
    // When the gate was passed it is already closed here. If the prompt is dismissed with the gate
    // still up, cancelling drops the callback that would have opened the store.
    if (gate_.is_open()) gate_.cancel();
    // Emptied before the call, so the callback runs at most once.
    if (auto done = std::exchange(on_closed_, nullptr)) done();
}

}  // namespace eng
