/*
 * Keeps the made sizes of sprites in one ordered map, where the sizes of a sprite lie side by
 * side, smallest step first, so a lookup starts at first_of and stops at the next sprite. Draws
 * stamp entries with frame numbers through use, and the queries and dropping passes judge by those
 * stamps. Both passes go through drop_if, which destroys a texture before erasing its entry.
 */
#include "engine/render/sprite_sizes.hpp"

#include <algorithm>

namespace eng {
SizeEntry* SpriteSizes::find(const SizeKey& key) {
    auto it = sizes_.find(key);
    return it == sizes_.end() ? nullptr : &it->second;
}

SizeEntry& SpriteSizes::add(SizeKey key, SizeEntry e) {
    // An entry already under this key stays in place and is the one returned. The reference holds
    // while other sizes are added, until its entry is dropped.
    auto [it, inserted] = sizes_.emplace(std::move(key), std::move(e));
    (void)inserted;
    return it->second;
}

void SpriteSizes::use(SizeEntry& e, std::uint64_t frame) {
    e.ahead = false;
    // A second draw in one frame must not shift the stamps: drawn in frame 7 and twice in 8,
    // used_before stays 7, which drawn_last_frame(8) needs.
    if (e.last_used == frame) return;
    e.used_before = e.last_used;
    e.last_used = frame;
}

bool SpriteSizes::on_screen(const SizeKey& key, std::uint64_t frame) const {
    for (auto it = sizes_.lower_bound(first_of(key)); it != sizes_.end() && same_sprite(it->first, key); ++it)
        if (it->second.last_used + 1 >= frame) return true;
    return false;
}

bool SpriteSizes::drawn_last_frame(const SizeKey& key, std::uint64_t frame) const {
    for (auto it = sizes_.lower_bound(first_of(key)); it != sizes_.end() && same_sprite(it->first, key); ++it) {
        const SizeEntry& e = it->second;
        const std::uint64_t before = e.last_used == frame ? e.used_before : e.last_used;  // 0: never
        if (before != 0 && before + 1 == frame) return true;
    }
    return false;
}

bool SpriteSizes::any(const SizeKey& key) const {
    const auto it = sizes_.lower_bound(first_of(key));
    return it != sizes_.end() && same_sprite(it->first, key);
}

SizeEntry* SpriteSizes::nearest(const SizeKey& key, std::uint64_t made_before) {
    // The smallest size at least as big, else the biggest: shrinking looks better than stretching.
    SizeEntry* bigger = nullptr;
    SizeEntry* smaller = nullptr;
    // Steps rise along the map, so the first one big enough is the smallest such, and the last
    // smaller one seen is the biggest. With steps 2, 4 and 8, a key of 5 gets 8, and so does 9.
    for (auto it = sizes_.lower_bound(first_of(key)); it != sizes_.end() && same_sprite(it->first, key); ++it) {
        if (it->second.failed || it->second.made >= made_before) continue;
        if (std::get<2>(it->first) >= std::get<2>(key)) {
            if (!bigger) bigger = &it->second;
        } else {
            smaller = &it->second;
        }
    }
    return bigger ? bigger : smaller;
}

void SpriteSizes::drop_if(auto&& should_go) {
    // The newest use of each sprite, so the size in use is never the one dropped.
    std::map<std::pair<std::string, std::string>, std::uint64_t> newest;
    for (const auto& [k, e] : sizes_) {
        auto& n = newest[{std::get<0>(k), std::get<1>(k)}];
        n = std::max(n, e.last_used);
    }
    for (auto it = sizes_.begin(); it != sizes_.end();) {
        // Strictly older: sizes last used in frames 40 and 50 leave only the first replaced, while
        // two both used in 50 are both kept.
        const bool replaced = it->second.last_used < newest[{std::get<0>(it->first), std::get<1>(it->first)}];
        if (should_go(it->first, it->second, replaced)) {
            destroy_texture(it->second.tex);
            it = sizes_.erase(it);
            ++evicted_;
        } else {
            ++it;
        }
    }
}

bool SpriteSizes::drop_replaced(std::uint64_t before) {
    drop_if([&](const SizeKey&, const SizeEntry& e, bool replaced) { return replaced && !e.ahead && e.last_used < before; });
    for (auto it = sizes_.begin(); it != sizes_.end(); ++it) {
        const auto next = std::next(it);
        if (next != sizes_.end() && same_sprite(it->first, next->first)) return true;
    }
    return false;
}

void SpriteSizes::sweep(const std::set<std::string>& wanted, std::uint64_t stale_before, std::uint64_t replaced_before) {
    drop_if([&](const SizeKey& key, const SizeEntry& e, bool replaced) {
        const std::string& name = std::get<1>(key);
        const bool unwanted = !wanted.empty() && !wanted.count(name);
        // A part of a too-big sprite counts as replaced: another part or a whole size takes over.
        // One made ahead waits for its draw as long as an unwanted sprite does.
        const bool gone_by = e.last_used < (e.ahead ? stale_before : replaced_before);
        // With stale_before 870 and replaced_before 960, a replaced size last used in 900 goes,
        // but one still marked ahead stays.
        return (unwanted && e.last_used < stale_before) || ((replaced || is_part(name)) && gone_by);
    });
}

void SpriteSizes::clear() {
    for (auto& [k, e] : sizes_) destroy_texture(e.tex);
    sizes_.clear();
}

}  // namespace eng
