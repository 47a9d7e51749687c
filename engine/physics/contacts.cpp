/*
 * Turns the pairs found in a step into enter, stay and exit events by comparing them with the
 * previous step's. A step runs begin_step, then add for each pair, then finish_step, whose
 * returned list is overwritten by the next finish_step.
 */
#include "engine/physics/contacts.hpp"

#include <algorithm>
#include <tuple>

namespace eng {

ContactPair ContactPair::of(ComponentId x, ComponentId y, bool flat) {
    const bool swap = std::tie(y.index, y.generation) < std::tie(x.index, x.generation);
    return swap ? ContactPair{y, x, flat} : ContactPair{x, y, flat};
}

bool operator<(const ContactPair& l, const ContactPair& r) {
    // The flat flag is not compared; the ids alone tell pairs apart.
    return std::tie(l.a.index, l.a.generation, l.b.index, l.b.generation) <
           std::tie(r.a.index, r.a.generation, r.b.index, r.b.generation);
}

const std::vector<ContactSet::Event>& ContactSet::finish_step() {
    std::sort(current_.begin(), current_.end());
    events_.clear();
    // One merge walk over two sorted lists.
    std::size_t i = 0, j = 0;
    // Last {A, B} against current {B, C} gives Exit A, Stay B, Enter C.
    while (i < last_.size() || j < current_.size()) {
        if (j == current_.size() || (i < last_.size() && last_[i] < current_[j])) {
            events_.push_back({Phase::Exit, last_[i++]});
        } else if (i == last_.size() || current_[j] < last_[i]) {
            events_.push_back({Phase::Enter, current_[j++]});
        } else {
            events_.push_back({Phase::Stay, current_[j]});
            ++i;
            ++j;
        }
    }
    // The old list's storage is kept for the next step, and begin_step empties it.
    last_.swap(current_);
    return events_;
}

void ContactSet::clear() {
    last_.clear();
    current_.clear();
    events_.clear();
}

}  // namespace eng
