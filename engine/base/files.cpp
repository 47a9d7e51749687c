#include "engine/base/files.hpp"

#include <SDL_rwops.h>

namespace eng {

std::optional<std::string> read_file(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    const Sint64 size = SDL_RWsize(rw);
    std::string data;
    if (size > 0) {
        data.resize(static_cast<std::size_t>(size));
        const std::size_t got = SDL_RWread(rw, data.data(), 1, data.size());
        data.resize(got);
    } else {
        char buf[4096];
        std::size_t got;
        while ((got = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) data.append(buf, got);
    }
    SDL_RWclose(rw);
    return data;
}

bool file_exists(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

}  // namespace eng
