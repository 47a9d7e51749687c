/*
 * Maintains the entry list behind the broad phase and orders it by left edge. A new entry goes to
 * the end and is not live, so it forms no pairs until its owner has refreshed and sorted the list.
 */
#include "engine/physics/sweep.hpp"

#include <algorithm>

namespace eng {

void SweepAndPrune::add(ComponentId id) {
    // A duplicate entry would report the same pairs twice.
    if (contains(id)) return;
    Entry e;
    e.id = id;
    entries_.push_back(e);
}

void SweepAndPrune::remove(ComponentId id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool SweepAndPrune::contains(ComponentId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

void SweepAndPrune::sort() {
    // Insertion sort: the order barely changes between frames, so this is close to linear.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        Entry moving = entries_[i];
        std::size_t j = i;
        // Equal edges do not move past each other, so ties keep their order.
        while (j > 0 && entries_[j - 1].bounds.min.x > moving.bounds.min.x) {
            entries_[j] = entries_[j - 1];
            --j;
        }
        entries_[j] = moving;
    }
}

}  // namespace eng
