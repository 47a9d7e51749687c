#include "engine/render/row_deflate.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace eng {
namespace {

constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kWindow = 32768;
constexpr std::uint32_t kAdlerMod = 65521;
// Bytes summed before the Adler sums must be reduced, so that neither overflows 32 bits.
constexpr std::size_t kAdlerRun = 5552;

// Codes go out first bit first, so each is stored reversed.
constexpr std::uint32_t reversed(std::uint32_t code, int bits) {
    std::uint32_t r = 0;
    for (int i = 0; i < bits; ++i) r |= ((code >> i) & 1u) << (bits - 1 - i);
    return r;
}

struct Code {
    std::uint32_t bits = 0;  // already reversed, extra bits above it
    int count = 0;
};

// The fixed literal/length code of the format.
constexpr Code fixed_literal(int symbol) {
    if (symbol < 144) return {reversed(0x30 + symbol, 8), 8};
    if (symbol < 256) return {reversed(0x190 + (symbol - 144), 9), 9};
    if (symbol < 280) return {reversed(symbol - 256, 7), 7};
    return {reversed(0xc0 + (symbol - 280), 8), 8};
}

struct Tables {
    std::array<Code, 256> literal{};
    std::array<Code, kMaxMatch + 1> length{};  // code and extra bits of each length 3..258
};

constexpr Tables make_tables() {
    Tables t;
    for (int b = 0; b < 256; ++b) t.literal[b] = fixed_literal(b);
    constexpr int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int i = 0; i < 29; ++i) {
        const int last = i + 1 < 29 ? base[i + 1] - 1 : 258;
        for (int len = base[i]; len <= last && len <= 258; ++len) {
            const Code c = fixed_literal(257 + i);
            t.length[len] = {c.bits | static_cast<std::uint32_t>(len - base[i]) << c.count, c.count + extra[i]};
        }
    }
    return t;
}

constexpr Tables kTables = make_tables();

// A distance's five-bit fixed code with its extra bits.
Code distance_code(std::size_t distance) {
    constexpr int base[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                              193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    int i = 29;
    while (base[i] > static_cast<int>(distance)) --i;
    const int extra = i < 4 ? 0 : i / 2 - 1;
    return {reversed(static_cast<std::uint32_t>(i), 5) | static_cast<std::uint32_t>(distance - base[i]) << 5, 5 + extra};
}

std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// How many of the first `limit` bytes at `p` equal `q`'s, eight at a time.
std::size_t equal_length(const std::uint8_t* p, const std::uint8_t* q, std::size_t limit) {
    std::size_t k = 0;
    for (; k + 8 <= limit; k += 8)
        if (const std::uint64_t x = load64(p + k) ^ load64(q + k)) return k + static_cast<std::size_t>(std::countr_zero(x)) / 8;
    while (k < limit && p[k] == q[k]) ++k;
    return k;
}

// How many of the first `limit` bytes at `p` are `byte`.
std::size_t repeat_length(const std::uint8_t* p, std::uint8_t byte, std::size_t limit) {
    const std::uint64_t all = 0x0101010101010101ull * byte;
    std::size_t k = 0;
    for (; k + 8 <= limit; k += 8)
        if (const std::uint64_t x = load64(p + k) ^ all) return k + static_cast<std::size_t>(std::countr_zero(x)) / 8;
    while (k < limit && p[k] == byte) ++k;
    return k;
}

}  // namespace

RowDeflate::RowDeflate(ByteBuffer& out, std::size_t row_bytes, std::size_t rows, bool first, bool last)
    : out_(out), row_bytes_(row_bytes), used_(out.size()), last_(last) {
    out_.reserve(used_ + 16 + rows * (row_bytes + row_bytes / 8 + 8));
    if (first) {
        out_.push_back(0x78);  // deflate, 32 KB window
        out_.push_back(0x01);  // fastest; with the byte before, a multiple of 31
        used_ += 2;
    }
    out_.resize(used_ + 8);
    put(last ? 1 : 0, 1);  // the last block or not
    put(1, 2);             // fixed codes
    if (row_bytes <= kWindow) {
        const Code d = distance_code(row_bytes);
        above_code_ = d.bits;
        above_bits_ = d.count;
    }
}

void RowDeflate::flush_word() {
    const auto word = static_cast<std::uint32_t>(bits_);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                               static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    std::memcpy(out_.data() + used_, b, 4);
    used_ += 4;
    bits_ >>= 32;
    bit_count_ -= 32;
}

void RowDeflate::reserve_for_row() {
    // Nine bits a byte at worst, and a word of bits held back.
    const std::size_t need = used_ + row_bytes_ + row_bytes_ / 8 + 16;
    if (out_.size() < need) out_.resize(std::max(need, out_.capacity()));
}

void RowDeflate::literal(std::uint8_t byte) {
    const Code& c = kTables.literal[byte];
    put(c.bits, c.count);
}

void RowDeflate::match(std::size_t length, bool from_above) {
    const Code& c = kTables.length[length];
    const std::uint64_t distance = from_above ? above_code_ : 0;  // distance 1 is code 0, no extra bits
    const int distance_bits = from_above ? above_bits_ : 5;
    put(c.bits | distance << c.count, c.count + distance_bits);
}

void RowDeflate::add_row(const std::uint8_t* row, const std::uint8_t* above) {
    reserve_for_row();
    for (std::size_t done = 0; done < row_bytes_; done += kAdlerRun) {
        const std::size_t end = std::min(row_bytes_, done + kAdlerRun);
        std::uint32_t a = adler_a_, b = adler_b_;
        for (std::size_t i = done; i < end; ++i) {
            a += row[i];
            b += a;
        }
        adler_a_ = a % kAdlerMod;
        adler_b_ = b % kAdlerMod;
    }
    const bool up = above != nullptr && above_bits_ != 0;
    std::size_t j = 0;
    while (j < row_bytes_) {
        const std::size_t limit = std::min(row_bytes_ - j, kMaxMatch);
        std::size_t run = 0, same = 0;
        if (limit >= 3) {
            if (j > 0 && row[j] == row[j - 1]) run = repeat_length(row + j, row[j - 1], limit);
            if (up && row[j] == above[j]) same = equal_length(row + j, above + j, limit);
        }
        if (same >= 3 && same > run) {
            match(same, true);
            j += same;
        } else if (run >= 3) {
            match(run, false);
            j += run;
        } else {
            literal(row[j]);
            ++j;
        }
    }
}

void RowDeflate::finish() {
    reserve_for_row();
    put(0, 7);  // end of block (code 256 is seven zero bits)
    if (!last_) {
        // An empty stored block: it starts the next band on a whole byte.
        put(0, 3);
        put(0, (32 - bit_count_) % 8);
        put(0xffff0000u, 32);
    }
    while (bit_count_ > 0) {
        out_[used_++] = static_cast<std::uint8_t>(bits_);
        bits_ >>= 8;
        bit_count_ = std::max(0, bit_count_ - 8);
    }
    out_.resize(used_);
}

}  // namespace eng
