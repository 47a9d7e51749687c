#include "engine/render/png_file.hpp"

#include <SDL.h>
#include <zlib.h>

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

// One row of RGB behind its filter byte 1 ("Sub": the difference from the pixel on the left).
// Four bytes are stored for each three, so `out` has a byte to spare at its end.
void filter_row(const std::uint32_t* px, int w, std::uint8_t* out) {
    constexpr std::uint32_t kHigh = 0x80808080u;
    *out++ = 1;
    std::uint32_t left = 0;
    for (int x = 0; x < w; ++x) {
        const std::uint32_t v = px[x];
        // Every byte of v minus the same byte of left, with no borrow between bytes.
        const std::uint32_t d = ((v | kHigh) - (left & ~kHigh)) ^ ((v ^ ~left) & kHigh);
        // 0xAARRGGBB to the bytes R, G, B.
        const std::uint32_t rgb = ((d >> 16) & 0xffu) | (d & 0xff00u) | ((d & 0xffu) << 16);
        std::memcpy(out, &rgb, 4);
        out += 3;
        left = v;
    }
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
    std::vector<std::uint8_t> rows[2] = {std::vector<std::uint8_t>(row_bytes + 1), std::vector<std::uint8_t>(row_bytes + 1)};
    RowDeflate deflate(out, row_bytes, static_cast<std::size_t>(surface.h));
    for (int y = 0; y < surface.h; ++y) {
        const auto* px = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) +
                                                                static_cast<std::ptrdiff_t>(y) * surface.pitch);
        std::uint8_t* row = rows[y & 1].data();
        filter_row(px, surface.w, row);
        deflate.add_row(row, y > 0 ? rows[(y + 1) & 1].data() : nullptr);
    }
    deflate.finish();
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
