#pragma once
#include <cstddef>
#include <vector>

#include "engine/base/ids.hpp"
#include "engine/physics/shapes.hpp"

namespace eng {

class GameObject;

// Broad phase for one kind of collider: entries stay sorted by their left edge from frame to
// frame, so re-sorting after small moves is about one pass, and a sweep along x hands out only
// the pairs whose bounds overlap. Nothing is allocated once the entry list has grown.
class SweepAndPrune {
public:
    struct Entry {
        ComponentId id{};
        OrientedBox box{};
        Aabb bounds{};
        bool trigger = false;
        bool live = false;  // false: left out of this frame's pairs
        const GameObject* object = nullptr;  // set by the owner's refresh; good until the frame ends
    };

    void add(ComponentId id);
    void remove(ComponentId id);
    [[nodiscard]] bool contains(ComponentId id) const;
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }

    void sort();  // by left edge; call after refreshing the bounds

    template <typename F>
    void for_each_overlap(F&& f) const {
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Entry& a = entries_[i];
            if (!a.live) continue;
            for (std::size_t j = i + 1; j < n && entries_[j].bounds.min.x <= a.bounds.max.x; ++j) {
                const Entry& b = entries_[j];
                if (b.live && a.bounds.overlaps(b.bounds)) f(a, b);
            }
        }
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace eng
