#pragma once
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/size_schedule.hpp"
#include "engine/render/texture.hpp"

namespace eng {

// Parts of sprites too big to make whole are kept under the sprite's name, this mark and the cut.
inline constexpr char kPartMark = '#';
// The sprite a key's name is of.
[[nodiscard]] inline std::string_view sprite_of(std::string_view key_name) {
    return key_name.substr(0, key_name.find(kPartMark));
}
[[nodiscard]] inline bool is_part(std::string_view key_name) {
    return key_name.find(kPartMark) != std::string_view::npos;
}

// Whether two keys are sizes of one sprite, and the key that sorts first among a sprite's sizes.
[[nodiscard]] inline bool same_sprite(const SizeKey& a, const SizeKey& b) {
    return std::get<0>(a) == std::get<0>(b) && std::get<1>(a) == std::get<1>(b);
}
[[nodiscard]] inline SizeKey first_of(const SizeKey& key) { return {std::get<0>(key), std::get<1>(key), INT_MIN}; }

// One made size of a sprite.
struct SizeEntry {
    Texture tex;
    std::uint64_t last_used = 0;
    std::uint64_t used_before = 0;  // the frame of the use before last_used
    std::uint64_t made = 0;         // the frame it was uploaded in
    bool failed = false;
    bool ahead = false;  // uploaded before any draw asked for it: kept until drawn, or stale
};

// The sizes made of each sprite, and which of them go: a size another size of the same sprite
// has replaced, once nobody drew it for a while; a sprite the scene no longer names after longer.
// It owns the textures.
class SpriteSizes {
public:
    SpriteSizes() = default;
    ~SpriteSizes() { clear(); }
    SpriteSizes(const SpriteSizes&) = delete;
    SpriteSizes& operator=(const SpriteSizes&) = delete;

    [[nodiscard]] SizeEntry* find(const SizeKey& key);
    SizeEntry& add(SizeKey key, SizeEntry e);
    static void use(SizeEntry& e, std::uint64_t frame);

    // Some size of the key's sprite was drawn this frame or the one before.
    [[nodiscard]] bool on_screen(const SizeKey& key, std::uint64_t frame) const;
    // Some size of it was drawn the frame before `frame` (not counting this frame's draws).
    [[nodiscard]] bool drawn_last_frame(const SizeKey& key, std::uint64_t frame) const;
    [[nodiscard]] bool any(const SizeKey& key) const;
    // The smallest size at least the key's step, else the biggest smaller one; failed ones and
    // those made at or after `made_before` are passed over. Null when there is none.
    [[nodiscard]] SizeEntry* nearest(const SizeKey& key, std::uint64_t made_before = UINT64_MAX);

    // Drops the sizes a newer-used size of the same sprite has replaced and nobody drew since
    // `before`. True while some sprite still has several sizes.
    bool drop_replaced(std::uint64_t before);
    // Drops sprites not in `wanted` (when it is not empty) unused since `stale_before`, and
    // replaced sizes and parts unused since `replaced_before`.
    void sweep(const std::set<std::string>& wanted, std::uint64_t stale_before, std::uint64_t replaced_before);
    void clear();

    [[nodiscard]] std::size_t size() const { return sizes_.size(); }
    [[nodiscard]] int evicted() const { return evicted_; }

private:
    void drop_if(auto&& should_go);
    std::map<SizeKey, SizeEntry> sizes_;
    int evicted_ = 0;
};

}  // namespace eng
