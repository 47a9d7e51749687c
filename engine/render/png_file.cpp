#include "engine/render/png_file.hpp"

#include <SDL.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>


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

// Rows y0 to y1 filtered and deflated onto the end of `out`; returns their Adler-32.
std::uint32_t deflate_band(const SDL_Surface& s, int y0, int y1, ByteBuffer& out, bool first, bool last) {
    const std::size_t row_bytes = 1 + 3 * static_cast<std::size_t>(s.w);
    std::vector<std::uint8_t> rows[2] = {std::vector<std::uint8_t>(row_bytes + 1), std::vector<std::uint8_t>(row_bytes + 1)};
    // The row above the band, as the stream has it, for matches one row up.
    if (y0 > 0) filter_row(pixel_row(s, y0 - 1), s.w, rows[(y0 - 1) & 1].data());
    RowDeflate deflate(out, row_bytes, static_cast<std::size_t>(y1 - y0), first, last);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = rows[y & 1].data();
        filter_row(pixel_row(s, y), s.w, row);
        deflate.add_row(row, y > 0 ? rows[(y + 1) & 1].data() : nullptr);
    }
    deflate.finish();
    return deflate.adler();
}

// Side by side on the machine's cores, in bands of at least this many rows.
constexpr int kBandRows = 100;
constexpr int kMaxBands = 4;

int band_count(int rows) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(rows / kBandRows, 1, std::min(cores, kMaxBands));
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
    // Bands of rows packed side by side; the first goes straight into `out`.
    const int bands = band_count(surface.h);
    std::vector<ByteBuffer> band_bytes(static_cast<std::size_t>(bands) - 1);
    std::vector<std::uint32_t> band_adler(static_cast<std::size_t>(bands));
    auto pack = [&](int band) {
        const int y0 = surface.h * band / bands, y1 = surface.h * (band + 1) / bands;
        band_adler[static_cast<std::size_t>(band)] =
            deflate_band(surface, y0, y1, band == 0 ? out : band_bytes[static_cast<std::size_t>(band) - 1], band == 0,
                         band == bands - 1);
    };
    std::vector<std::thread> workers;
    for (int band = 1; band < bands; ++band) {
        try {
            workers.emplace_back(pack, band);
        } catch (const std::system_error&) {
            pack(band);  // no thread to be had: this one packs it
        }
    }
    pack(0);
    for (std::thread& t : workers) t.join();
    const std::size_t row_bytes = 1 + 3 * static_cast<std::size_t>(surface.w);
    std::uint32_t adler = band_adler[0];
    for (int band = 1; band < bands; ++band) {
        const ByteBuffer& b = band_bytes[static_cast<std::size_t>(band) - 1];
        out.insert(out.end(), b.begin(), b.end());
        const int rows = surface.h * (band + 1) / bands - surface.h * band / bands;
        adler = static_cast<std::uint32_t>(adler32_combine(adler, band_adler[static_cast<std::size_t>(band)],
                                                           static_cast<z_off_t>(row_bytes * static_cast<std::size_t>(rows))));
    }
    put32(out, adler);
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
