#include "engine/render/png_file.hpp"

#include <SDL.h>
#include <zlib.h>
#if defined(PLAYGROUND_HAVE_LIBDEFLATE)
#include <libdeflate.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

namespace eng {
namespace {

void put32(ByteBuffer& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Opens a chunk: its length (patched by close_chunk) and type. Returns where the type starts.
std::size_t open_chunk(ByteBuffer& out, const char type[4]) {
    put32(out, 0);
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    return start;
}

// The length before the type, and the CRC of type and data after them.
void close_chunk(ByteBuffer& out, std::size_t start) {
    const auto size = static_cast<std::uint32_t>(out.size() - start - 4);
    for (int k = 0; k < 4; ++k) out[start - 4 + k] = static_cast<std::uint8_t>(size >> (24 - 8 * k));
    put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// 0xAARRGGBB to the bytes R, G, B in memory (and a fourth, spare).
inline std::uint32_t rgb_bytes(std::uint32_t argb) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(argb) >> 8;
    return argb << 8;
}

// One row of RGB behind its filter byte 1 ("Sub": the difference from the pixel on the left).
// Four bytes are stored for each three, so `out` has a byte to spare at its end.
void filter_row(const std::uint32_t* px, int w, std::uint8_t* out) {
    *out++ = 1;
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: each byte minus the same byte of the pixel before.
    alignas(16) std::uint32_t d[4];
    if (w > 0) {
        const std::uint32_t first = rgb_bytes(px[0]);
        std::memcpy(out, &first, 4);
        out += 3;
        x = 1;
    }
    for (; x + 4 <= w; x += 4) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x));
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x - 1));
        _mm_store_si128(reinterpret_cast<__m128i*>(d), _mm_sub_epi8(now, left));
        for (const std::uint32_t v : d) {
            const std::uint32_t rgb = rgb_bytes(v);
            std::memcpy(out, &rgb, 4);
            out += 3;
        }
    }
#endif
    constexpr std::uint32_t kHigh = 0x80808080u;
    std::uint32_t left = x > 0 ? px[x - 1] : 0;
    for (; x < w; ++x) {
        const std::uint32_t v = px[x];
        // Every byte of v minus the same byte of left, with no borrow between bytes.
        const std::uint32_t diff = ((v | kHigh) - (left & ~kHigh)) ^ ((v ^ ~left) & kHigh);
        const std::uint32_t rgb = rgb_bytes(diff);
        std::memcpy(out, &rgb, 4);
        out += 3;
        left = v;
    }
}

const std::uint32_t* pixel_row(const SDL_Surface& s, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * s.pitch);
}

// Game art is flat: a fast level packs it within a few percent of the slow ones (libdeflate's
// level 2 measured faster than its level 1 on the game's pictures, and as small).
constexpr int kLevel = 2;

// The zlib stream of `raw` appended to `out`.
bool deflate(const ByteBuffer& raw, ByteBuffer& out) {
    const std::size_t at = out.size();
#if defined(PLAYGROUND_HAVE_LIBDEFLATE)
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> c(libdeflate_alloc_compressor(kLevel),
                                                                               &libdeflate_free_compressor);
    if (!c) return false;
    out.resize(at + libdeflate_zlib_compress_bound(c.get(), raw.size()));
    const std::size_t n = libdeflate_zlib_compress(c.get(), raw.data(), raw.size(), out.data() + at, out.size() - at);
#else
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    out.resize(at + n);
    if (compress2(out.data() + at, &n, raw.data(), static_cast<uLong>(raw.size()), kLevel) != Z_OK) n = 0;
#endif
    out.resize(at + n);
    return n > 0;
}

}  // namespace

bool encode_png(const SDL_Surface& surface, ByteBuffer& out, std::string* error) {
    out.clear();
    if (!surface.format || surface.format->format != SDL_PIXELFORMAT_ARGB8888 || surface.w <= 0 || surface.h <= 0) {
        if (error) *error = "the picture is not 32-bit ARGB";
        return false;
    }
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::size_t chunk = open_chunk(out, "IHDR");
    put32(out, static_cast<std::uint32_t>(surface.w));
    put32(out, static_cast<std::uint32_t>(surface.h));
    out.insert(out.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    close_chunk(out, chunk);

    chunk = open_chunk(out, "IDAT");
    const std::size_t row_bytes = 1 + 3 * static_cast<std::size_t>(surface.w);
    // A row's filter writes one byte past it, which the next row overwrites.
    ByteBuffer filtered;
    filtered.resize(row_bytes * static_cast<std::size_t>(surface.h) + 1);
    for (int y = 0; y < surface.h; ++y) filter_row(pixel_row(surface, y), surface.w, filtered.data() + row_bytes * y);
    filtered.pop_back();
    if (!deflate(filtered, out)) {
        if (error) *error = "the picture could not be compressed";
        out.clear();
        return false;
    }
    close_chunk(out, chunk);
    close_chunk(out, open_chunk(out, "IEND"));
    return true;
}

bool write_file_bytes(const ByteBuffer& bytes, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write " + path + ": " + why;
        return false;
    };
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return fail("cannot open the file");
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return fail("the disk refused the bytes");
    if (std::fclose(f.release()) != 0) return fail("the disk refused the bytes");
    return true;
}

bool write_png(const SDL_Surface& surface, const std::string& path, std::string* error) {
    ByteBuffer bytes;
    std::string why;
    if (!encode_png(surface, bytes, &why)) {
        if (error) *error = "cannot write " + path + ": " + why;
        return false;
    }
    return write_file_bytes(bytes, path, error);
}

}  // namespace eng
