#include "engine/render/png_file.hpp"

#include <SDL.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace eng {
namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Length, type, data, and the CRC of type and data.
void chunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
    put32(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    const auto crc = crc32(0, out.data() + start, static_cast<uInt>(size + 4));
    put32(out, static_cast<std::uint32_t>(crc));
}

// Rows of RGB, each behind its filter byte 1 ("Sub": the difference from the pixel on the left).
std::vector<std::uint8_t> filtered_rows(const SDL_Surface& s) {
    const int w = s.w, h = s.h;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(h) * (1 + 3 * static_cast<std::size_t>(w)));
    std::uint8_t* o = rows.data();
    for (int y = 0; y < h; ++y) {
        const auto* px = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch);
        *o++ = 1;
        std::uint8_t pr = 0, pg = 0, pb = 0;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = px[x];
            const auto r = static_cast<std::uint8_t>(v >> 16), g = static_cast<std::uint8_t>(v >> 8),
                       b = static_cast<std::uint8_t>(v);
            *o++ = static_cast<std::uint8_t>(r - pr);
            *o++ = static_cast<std::uint8_t>(g - pg);
            *o++ = static_cast<std::uint8_t>(b - pb);
            pr = r, pg = g, pb = b;
        }
    }
    return rows;
}

}  // namespace

bool write_png(const SDL_Surface& surface, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot write " + path + ": " + why;
        return false;
    };
    if (!surface.format || surface.format->format != SDL_PIXELFORMAT_ARGB8888 || surface.w <= 0 || surface.h <= 0)
        return fail("the picture is not 32-bit ARGB");
    const std::vector<std::uint8_t> raw = filtered_rows(surface);
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packed_size);
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return fail("zlib did not start");
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    const int done = deflate(&z, Z_FINISH);
    packed_size = z.total_out;
    deflateEnd(&z);
    if (done != Z_STREAM_END) return fail("zlib could not pack the picture");

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(surface.w));
    put32(header, static_cast<std::uint32_t>(surface.h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    chunk(out, "IHDR", header.data(), header.size());
    chunk(out, "IDAT", packed.data(), packed_size);
    chunk(out, "IEND", nullptr, 0);

    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return fail("cannot open the file");
    if (std::fwrite(out.data(), 1, out.size(), f.get()) != out.size()) return fail("the disk refused the bytes");
    return true;
}

}  // namespace eng
