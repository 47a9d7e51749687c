#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <memory>
#include <utility>

struct SDL_Surface;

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

// A 32-bit ARGB surface as the bytes of an opaque 8-bit RGB PNG: each row filtered against its
// left neighbour, then deflated at a fast level (libdeflate where it is installed, else zlib).
// `out` is replaced; its memory is reused.
[[nodiscard]] bool encode_png(const SDL_Surface& surface, ByteBuffer& out, std::string* error);

// Writes bytes to a file, replacing it.
[[nodiscard]] bool write_file_bytes(const ByteBuffer& bytes, const std::string& path, std::string* error);

// encode_png, then write_file_bytes.
[[nodiscard]] bool write_png(const SDL_Surface& surface, const std::string& path, std::string* error);

}  // namespace eng
