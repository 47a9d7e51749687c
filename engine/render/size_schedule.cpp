/*
 * Settling and camera rest are judged by age in frames: asks and scale changes are stamped with
 * frame_, and later calls compare the stamps with it. end_frame must run once per drawn frame, or
 * nothing ages. A skip that ahead notes is handed out once by retry_held_back.
 */
#include "engine/render/size_schedule.hpp"

namespace eng {

void SizeSchedule::end_frame() {
    ++frame_;
    uploaded_ = 0;
}

void SizeSchedule::forget_asks_before(std::uint64_t frame) {
    std::erase_if(asks_, [&](const auto& a) { return a.second.last < frame; });
}

void SizeSchedule::set_view_scale(float pixels_per_unit) {
    if (pixels_per_unit == view_scale_) return;
    // The first scale seen is no move: before it the camera was not known to change.
    if (view_scale_ > 0) view_still_since_ = frame_;
    view_scale_ = pixels_per_unit;
}

bool SizeSchedule::settled(const SizeKey& key) {
    Ask& a = asks_[key];
    // Asked for in frame 10, a key keeps its run in frame 11 but starts over in frame 12.
    if (a.last + 1 < frame_) a.first = frame_;
    a.last = frame_;
    const std::uint64_t asked_for = frame_ - a.first;
    return asked_for >= kLongAskFrames || (asked_for >= kSettleFrames && view_at_rest());
}

bool SizeSchedule::retry_held_back() {
    if (!held_back_ || !view_at_rest()) return false;
    held_back_ = false;
    return true;
}

SizeSchedule::Ahead SizeSchedule::ahead(const AheadFacts& f) {
    if (f.needed) return Ahead::Make;
    if (!f.on_screen && f.has_some_size) {
        if (f.bigger_than_screen) return Ahead::Skip;
        if (!view_at_rest()) {
            if (!f.drawn_now) held_back_ = true;
            return Ahead::Skip;
        }
    }
    return f.too_big_whole ? Ahead::Skip : Ahead::Make;
}

void SizeSchedule::reset() { asks_.clear(); }

}  // namespace eng
