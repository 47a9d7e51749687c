#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

// Bytes that a resize leaves as they are rather than zeroing them: a buffer reused picture after
// picture is written over anyway.
template <typename T>
struct UninitAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitAllocator<U>;
    };
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using ByteBuffer = std::vector<std::uint8_t, UninitAllocator<std::uint8_t>>;

// Equal-length rows deflated for speed rather than size: blocks of fixed codes whose only
// matches are a byte repeated (distance 1) and the same bytes one row up. Flat game art filtered
// against the left pixel is long runs of zeros and rows like the one above, which this finds in a
// few instructions a byte, where a general deflate spends tens. A picture may be cut into bands
// packed side by side: each band's bytes follow the one before's, and their checksums combine.
class RowDeflate {
public:
    // A band of `rows` rows of `row_bytes` each, written to the end of `out`: with the stream's
    // header when `first`, with its last block when `last`.
    RowDeflate(ByteBuffer& out, std::size_t row_bytes, std::size_t rows, bool first = true, bool last = true);
    // The next row (`row_bytes` long); `above` is the row before it (also for a band's first
    // row, as the stream has it), or null for the picture's first row.
    void add_row(const std::uint8_t* row, const std::uint8_t* above);
    // Ends the band on a whole byte. No row may be added after. The stream's Adler-32 (of every
    // band's rows) goes after the last band, big-endian.
    void finish();
    // Adler-32 of this band's rows.
    [[nodiscard]] std::uint32_t adler() const { return adler_b_ << 16 | adler_a_; }

private:
    void reserve_for_row();
    void literal(std::uint8_t byte);
    void match(std::size_t length, bool from_above);
    void put(std::uint64_t bits, int count) {
        bits_ |= bits << bit_count_;
        bit_count_ += count;
        if (bit_count_ >= 32) flush_word();
    }
    void flush_word();

    ByteBuffer& out_;
    std::size_t row_bytes_;
    std::size_t used_;  // bytes of `out_` written; it is grown ahead, a row's worst case at a time
    std::uint64_t bits_ = 0;
    int bit_count_ = 0;
    std::uint32_t adler_a_ = 1, adler_b_ = 0;
    std::uint32_t above_code_ = 0;  // the distance of one row, with its extra bits
    int above_bits_ = 0;            // 0 when a row is too long to be reached
    bool last_;
};

}  // namespace eng
