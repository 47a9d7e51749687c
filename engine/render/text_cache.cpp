/*
 * Turns strings into textures on first request and hands the same texture out until it goes
 * unused. A request looks up text, pixel size and alignment; on a miss, make gets a font of that
 * size, renders the string and uploads it. Fonts open on demand, one per pixel size, and all read
 * the same bytes in font_data_, so those bytes must outlive them.
 */
#include "engine/render/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/files.hpp"
#include "engine/base/frame_trace.hpp"
#include "engine/base/log.hpp"
#include "engine/render/font_file.hpp"

namespace eng {

// Fonts close before TTF_Quit, and before font_data_, which they read, is destroyed with the
// members.
TextCache::~TextCache() {
    clear();
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    if (ttf_ready_) TTF_Quit();
}

const Texture* TextCache::get(SDL_Renderer* renderer, const std::string& assets_dir, const std::string& text,
                              int pixel_size, TextAlign align, std::uint64_t frame) {
    if (text.empty() || pixel_size <= 0) return nullptr;
    auto key = std::make_tuple(text, pixel_size, static_cast<int>(align));
    auto it = texts_.find(key);
    // A failed entry is stored too, so a string that cannot be made is not tried again on each
    // draw, only after sweep or clear has removed it.
    if (it == texts_.end()) it = texts_.emplace(std::move(key), make(renderer, assets_dir, text, pixel_size, align)).first;
    it->second.last_used = frame;
    return it->second.failed ? nullptr : &it->second.tex;
}

TTF_Font* TextCache::font(const std::string& assets_dir, int pixel_size) {
    if (font_dir_ != assets_dir) {
        // Open fonts still read font_data_, so they must close before it is emptied.
        for (auto& [px, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
        font_data_.clear();
        font_dir_ = assets_dir;
    }
    if (auto it = fonts_.find(pixel_size); it != fonts_.end()) return it->second;
    TracePhase p("font open");
    if (FrameTrace::on()) FrameTrace::note("font " + std::to_string(pixel_size) + " px");
    if (!ttf_ready_) {
        if (TTF_Init() != 0) {
            error_log(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
            return nullptr;
        }
        ttf_ready_ = true;
    }
    if (font_data_.empty()) {
        const std::string path = font_file(assets_dir);
        auto data = read_file(path);
        if (!data || data->empty()) {
            error_log("text: no font at " + path);
            return nullptr;
        }
        font_data_ = std::move(*data);
    }
    // The bytes are not copied, so font_data_ must stay unchanged while the font is open. The 1
    // passed below hands the stream to SDL_ttf, which closes it.
    SDL_RWops* rw = SDL_RWFromConstMem(font_data_.data(), static_cast<int>(font_data_.size()));
    TTF_Font* f = TTF_OpenFontRW(rw, 1, pixel_size);
    if (!f) {
        error_log(std::string("text: the font did not open: ") + TTF_GetError());
        return nullptr;
    }
    fonts_[pixel_size] = f;
    return f;
}

TextCache::Entry TextCache::make(SDL_Renderer* renderer, const std::string& assets_dir, const std::string& text,
                                 int pixel_size, TextAlign align) {
    // An entry starts out failed, so the early returns below need not mark it.
    Entry e;
    TTF_Font* f = font(assets_dir, pixel_size);
    if (!f) return e;
    // Alignment is a setting of the font, which labels of this pixel size share, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    // Wrapping only at line breaks: the scene decides where lines end.
    TracePhase p("text");
    if (FrameTrace::on()) FrameTrace::note("text: " + text);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    ++rendered_;
    if (!s) return e;
    e.failed = !upload_texture(renderer, s, e.tex);
    SDL_FreeSurface(s);
    return e;
}

int TextCache::sweep(std::uint64_t stale_before) {
    int gone = 0;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // An entry last used exactly in stale_before stays, and a stale_before of 0 drops nothing.
        if (it->second.last_used < stale_before) {
            destroy_texture(it->second.tex);
            it = texts_.erase(it);
            ++gone;
        } else {
            ++it;
        }
    }
    return gone;
}

// Fonts stay open, so text asked for afterwards needs only rendering and upload.
void TextCache::clear() {
    for (auto& [k, e] : texts_) destroy_texture(e.tex);
    texts_.clear();
}

}  // namespace eng
