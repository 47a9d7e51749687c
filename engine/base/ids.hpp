#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

// A handle that outlives what it names: a stale handle resolves to nothing instead of freed memory.
// Index 0 is never handed out, so a default handle is the null handle.
template <typename Tag>
struct Id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr bool valid() const { return index != 0; }
    constexpr explicit operator bool() const { return valid(); }
    constexpr bool operator==(const Id&) const = default;
};

struct ObjectTag;
struct ComponentTag;
using ObjectId = Id<ObjectTag>;
using ComponentId = Id<ComponentTag>;

// Slot table behind the ids: generation bumps on release so old ids stop resolving.
template <typename Tag, typename T>
class SlotTable {
public:
    Id<Tag> insert(T* value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].value = value;
        return {index, slots_[index].generation};
    }
    void release(Id<Tag> id) {
        if (!contains(id)) return;
        slots_[id.index].value = nullptr;
        ++slots_[id.index].generation;
        free_.push_back(id.index);
    }
    T* get(Id<Tag> id) const { return contains(id) ? slots_[id.index].value : nullptr; }
    bool contains(Id<Tag> id) const {
        return id.index != 0 && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
               slots_[id.index].value != nullptr;
    }

private:
    struct Slot {
        T* value = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1);  // slot 0 stays empty: the null id
    std::vector<std::uint32_t> free_;
};

}  // namespace eng

template <typename Tag>
struct std::hash<eng::Id<Tag>> {
    std::size_t operator()(const eng::Id<Tag>& id) const noexcept {
        if constexpr (sizeof(std::size_t) >= 8) {
            return (static_cast<std::size_t>(id.generation) << 32) ^ id.index;
        } else {
            // A 32-bit phone's size_t holds no shift by 32: the generation is mixed in instead.
            return static_cast<std::size_t>(id.index ^ (id.generation * 0x9E3779B9u));
        }
    }
};
