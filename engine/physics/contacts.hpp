#pragma once
#include <cstddef>
#include <vector>

#include "engine/base/ids.hpp"

namespace eng {

// Two colliders in contact, the lower id first so a pair has one spelling.
struct ContactPair {
    ComponentId a{}, b{};
    bool flat = false;  // 2D colliders

    static ContactPair of(ComponentId x, ComponentId y, bool flat);
    [[nodiscard]] bool involves(ComponentId id) const { return a == id || b == id; }
};

[[nodiscard]] bool operator<(const ContactPair& l, const ContactPair& r);

// The pairs touching in this step against those of the last one: what began, what goes on and
// what ended. Both lists are kept sorted and reused, so a steady scene allocates nothing.
class ContactSet {
public:
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        ContactPair pair;
    };

    void begin_step() { current_.clear(); }
    void add(const ContactPair& pair) { current_.push_back(pair); }
    // Compares with the last step and keeps this step's pairs as the new last step.
    const std::vector<Event>& finish_step();

    // Takes out every pair of one collider at once (it is being destroyed) and hands each to `f`.
    template <typename F>
    void remove_all_of(ComponentId id, F&& f) {
        for (std::size_t i = 0; i < last_.size();) {
            if (last_[i].involves(id)) {
                const ContactPair p = last_[i];
                last_.erase(last_.begin() + static_cast<std::ptrdiff_t>(i));
                f(p);
            } else {
                ++i;
            }
        }
    }

    [[nodiscard]] const std::vector<ContactPair>& pairs() const { return last_; }
    void clear();

private:
    std::vector<ContactPair> last_;
    std::vector<ContactPair> current_;
    std::vector<Event> events_;
};

}  // namespace eng
