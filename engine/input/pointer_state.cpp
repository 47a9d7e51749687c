/*
 * Folds a frame's raw events into touches, one primary pointer and a back key flag. begin_frame
 * clears what lasted a single frame, then sends the carried events and after them the new ones
 * through apply. The mouse and the primary finger both move the pointer through pointer_down and
 * pointer_up, which record each change in transitions_. carried_ holds touch events put off to the
 * next frame, so a short touch still shows both its beginning and its end.
 */
#include "engine/input/pointer_state.hpp"

#include <algorithm>

namespace eng {

namespace {
bool is_touch(InputEvent::Type t) {
    using T = InputEvent::Type;
    return t == T::TouchBegan || t == T::TouchMoved || t == T::TouchEnded || t == T::TouchCanceled;
}
}  // namespace

bool PointerState::went_down() const {
    return std::any_of(transitions_.begin(), transitions_.end(), [](const PointerTransition& t) { return t.down; });
}

bool PointerState::went_up() const {
    return std::any_of(transitions_.begin(), transitions_.end(), [](const PointerTransition& t) { return !t.down; });
}

const Touch* PointerState::find_touch(std::int64_t finger) const {
    for (const Touch& t : touches_)
        if (t.finger == finger) return &t;
    return nullptr;
}

Touch* PointerState::touch(std::int64_t finger) {
    for (Touch& t : touches_)
        if (t.finger == finger) return &t;
    return nullptr;
}

bool PointerState::deferred(std::int64_t finger) const {
    return std::any_of(carried_.begin(), carried_.end(),
                       [finger](const Pending& p) { return is_touch(p.event.type) && p.event.finger == finger; });
}

// Changes nothing itself: the lifts are meant to come back through begin_frame like other events.
std::vector<InputEvent> PointerState::lifts() const {
    std::vector<InputEvent> out;
    for (const Touch& t : touches_)
        if (t.down()) out.push_back({InputEvent::Type::TouchCanceled, t.position, t.finger});
    // A finger's lift lifts the pointer too; the mouse has no finger.
    if (held_ && !primary_finger_) out.push_back({InputEvent::Type::PointerUp, position_, -1});
    return out;
}

void PointerState::begin_frame(const std::vector<InputEvent>& events, bool multi_touch) {
    transitions_.clear();
    back_ = false;
    // Lifted touches stayed listed for the frame that showed their end; they go now.
    std::erase_if(touches_, [](const Touch& t) { return !t.down(); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    // Multi-touch was switched off while several fingers were down: only one stays.
    if (!multi_touch && touches_.size() > 1) {
        // If fingers 1 and 2 were down and 1, the primary, has lifted, there is no primary and the
        // oldest touch left, 2, is kept.
        const std::int64_t keep = primary_finger_.value_or(touches_.front().finger);
        std::erase_if(touches_, [keep](const Touch& t) { return t.finger != keep; });
    }

    incoming_.clear();
    // Emptied before apply runs, because apply may put events off again. Carried events go first
    // to keep each finger's events in order.
    incoming_.swap(carried_);
    for (const InputEvent& e : events) incoming_.push_back({e, false});
    for (const Pending& p : incoming_) apply(p, multi_touch);
}

void PointerState::pointer_down(Vec2 at) {
    held_ = true;
    position_ = at;
    transitions_.push_back({true, at});
}

void PointerState::pointer_up(Vec2 at) {
    position_ = at;
    // A lift without a press still moves the position but records no transition, so releases
    // always follow a press.
    if (!held_) return;
    held_ = false;
    transitions_.push_back({false, at});
}

void PointerState::apply(const Pending& p, bool multi_touch) {
    using T = InputEvent::Type;
    const InputEvent& e = p.event;
    if (is_touch(e.type) && deferred(e.finger)) {
        // An earlier event of this finger waits for the next frame; this one keeps its place behind it.
        carried_.push_back(p);
        return;
    }
    // pointer_done marks a lift whose pointer part already ran in the frame it arrived; its replay
    // only ends the touch.
    const bool is_pointer = primary_finger_ && *primary_finger_ == e.finger && !p.pointer_done;
    switch (e.type) {
        case T::PointerDown: pointer_down(e.position); break;
        case T::PointerMove: position_ = e.position; break;
        case T::PointerUp: pointer_up(e.position); break;
        case T::BackKey: back_ = true; break;
        case T::TouchBegan: {
            if (Touch* t = touch(e.finger)) {
                // Down already: a repeat. Lifted in this frame: the new touch starts in the next one.
                if (!t->down()) carried_.push_back(p);
                break;
            }
            if (!multi_touch && std::any_of(touches_.begin(), touches_.end(), [](const Touch& o) { return o.down(); }))
                break;  // a second finger is ignored entirely
            touches_.push_back({e.finger, e.position, {}, TouchPhase::Began});
            // Only a new finger can become the primary. With 1 and 2 down, lifting 1 leaves 2 a
            // mere touch, and the next finger to land moves the pointer.
            if (!primary_finger_) {
                primary_finger_ = e.finger;
                pointer_down(e.position);
            }
            break;
        }
        case T::TouchMoved: {
            Touch* t = touch(e.finger);
            if (!t || !t->down()) break;
            // Adds up over the frame: moves from x 10 to 13 and then 18 give a delta of 8.
            t->delta = t->delta + (e.position - t->position);
            t->position = e.position;
            // A finger that landed in this frame stays Began even if it moves.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            if (is_pointer) position_ = e.position;
            break;
        }
        case T::TouchEnded:
        case T::TouchCanceled: {
            Touch* t = touch(e.finger);
            if (!t || !t->down()) break;
            t->delta = t->delta + (e.position - t->position);
            t->position = e.position;
            if (is_pointer) {
                pointer_up(e.position);
                primary_finger_.reset();
            }
            // A finger that came and went within one frame still shows as began; it ends next frame.
            if (t->phase == TouchPhase::Began) {
                // For a tap in one frame the pointer has gone down and up by now, and only the
                // touch's end is put off. On replay the position is unchanged, so that delta is
                // zero.
                carried_.push_back({e, true});
                break;
            }
            t->phase = e.type == T::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
            break;
        }
    }
}

}  // namespace eng
