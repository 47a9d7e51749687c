#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/texture.hpp"

typedef struct _TTF_Font TTF_Font;

namespace eng {

// White text made into textures at a font pixel size, to be tinted by colour modulation; each
// string kept until nobody drew it for a while. The font is Quicksand Bold, read once: the
// system's where it has one, else the assets folder's (`font_file`).
class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for empty text or when the font or the upload fails.
    [[nodiscard]] const Texture* get(SDL_Renderer* renderer, const std::string& assets_dir, const std::string& text,
                                     int pixel_size, TextAlign align, std::uint64_t frame);
    // Drops text unused since `stale_before`; returns how many went.
    int sweep(std::uint64_t stale_before);
    void clear();

    [[nodiscard]] std::size_t size() const { return texts_.size(); }
    [[nodiscard]] int rendered() const { return rendered_; }

private:
    struct Entry {
        Texture tex;
        std::uint64_t last_used = 0;
        bool failed = true;
    };
    Entry make(SDL_Renderer* renderer, const std::string& assets_dir, const std::string& text, int pixel_size,
               TextAlign align);
    TTF_Font* font(const std::string& assets_dir, int pixel_size);

    std::map<std::tuple<std::string, int, int>, Entry> texts_;
    std::map<int, TTF_Font*> fonts_;
    std::string font_data_;  // the font file, which SDL_ttf reads from memory while a font is open
    std::string font_dir_;   // the assets folder font_data_ came from
    bool ttf_ready_ = false;
    int rendered_ = 0;
};

}  // namespace eng
