#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/row_deflate.hpp"

struct SDL_Surface;

namespace eng {

// A 32-bit ARGB surface as the bytes of an opaque 8-bit RGB PNG, made for speed: each row
// filtered against its left neighbour and packed by RowDeflate, which suits flat game art (a
// 1200x800 picture in a couple of milliseconds). `out` is replaced; its memory is reused.
[[nodiscard]] bool encode_png(const SDL_Surface& surface, ByteBuffer& out, std::string* error);

// Writes bytes to a file, replacing it.
[[nodiscard]] bool write_file_bytes(const ByteBuffer& bytes, const std::string& path, std::string* error);

// encode_png, then write_file_bytes.
[[nodiscard]] bool write_png(const SDL_Surface& surface, const std::string& path, std::string* error);

}  // namespace eng
