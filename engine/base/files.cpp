#include "engine/base/files.hpp"

#include <SDL_rwops.h>

#include <filesystem>
#include <memory>

namespace eng {
namespace {

struct RWCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWFile = std::unique_ptr<SDL_RWops, RWCloser>;

// No asset comes near this; a size beyond it is a folder or a device, not a file to read.
constexpr Sint64 kMaxFileBytes = 64 << 20;

// A NUL would cut the name short and open something else; a folder opens but holds no data.
RWFile open_file(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return nullptr;
    return RWFile(SDL_RWFromFile(path.c_str(), "rb"));
}

}  // namespace

std::optional<std::string> read_file(const std::string& path) {
    const RWFile rw = open_file(path);
    if (!rw) return std::nullopt;
    const Sint64 size = SDL_RWsize(rw.get());
    if (size > kMaxFileBytes) return std::nullopt;
    std::string data;
    if (size > 0) {
        data.resize(static_cast<std::size_t>(size));
        const std::size_t got = SDL_RWread(rw.get(), data.data(), 1, data.size());
        data.resize(got);
    } else {
        char buf[4096];
        std::size_t got;
        while ((got = SDL_RWread(rw.get(), buf, 1, sizeof buf)) > 0) {
            data.append(buf, got);
            if (data.size() > static_cast<std::size_t>(kMaxFileBytes)) return std::nullopt;
        }
    }
    return data;
}

bool file_exists(const std::string& path) { return open_file(path) != nullptr; }

}  // namespace eng
