#include "engine/render/texture_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <thread>

#include "engine/base/files.hpp"
#include "engine/base/frame_trace.hpp"
#include "engine/base/log.hpp"
#include "engine/render/raster_pool.hpp"
#include "engine/render/sprite_catalog.hpp"

namespace eng {
namespace {

constexpr int kStepsPerOctave = 8;
constexpr int kMaxSteps = 3 * kStepsPerOctave;  // 1/8x to 8x the standard size
constexpr int kMaxRasterSide = 4096;
constexpr std::uint64_t kStaleFrames = 120;
constexpr std::uint64_t kSweepEvery = 30;
// A size another one has replaced goes sooner: after a close-up it is only memory. Offscreen
// canvases make sizes on the spot and keep a replaced one longer; the window drops it as soon as
// nothing drew it for a few frames, so a zoom holds one size of a sprite, two while they swap.
constexpr std::uint64_t kSupersededFrames = 30;
constexpr std::uint64_t kReplacedFrames = 10;
// Frames a size must be asked for running, with the camera at rest, before a worker makes it
// (while a stand-in exists); a size asked for this long is made even while the camera moves.
constexpr std::uint64_t kSettleFrames = 6;
constexpr std::uint64_t kLongAskFrames = 45;
// Parts of too-big sprites are cut on a grid of this many steps across each side, so a small
// move of the camera reuses the part it has; their keys carry the cut after this mark.
constexpr int kPartGrid = 32;
// Pixels a frame uploads to swap sizes in for ones on screen: the sizes a zoom rests on come in
// over a few frames, not all in the same one (about 7 ms a million on the software GL).
constexpr long kSwapPixelsPerFrame = 1'000'000;
constexpr char kPartMark = '#';
// "Well more pixels than the screen": a backdrop that only just overflows is made whole.
constexpr float kTooBigScreens = 1.25f;
constexpr const char* kFontFile = "/fonts/Quicksand-Bold.ttf";

// The sprite a key's name is of: a part's key carries its cut after the mark.
std::string_view sprite_of(std::string_view key_name) { return key_name.substr(0, key_name.find(kPartMark)); }
bool is_part(std::string_view key_name) { return key_name.find(kPartMark) != std::string_view::npos; }

void upload(SDL_Renderer* r, SDL_Surface* s, Texture& out) {
    TracePhase p("upload");
    if (FrameTrace::on()) FrameTrace::note("upload " + std::to_string(s->w) + "x" + std::to_string(s->h));
    // Numbered apart from the SDL pointer, which a later texture may reuse.
    static std::atomic<std::uint64_t> uploads{0};
    out.texture = SDL_CreateTextureFromSurface(r, s);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
        out.serial = ++uploads;
    }
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
    pool_.reset();
    for (auto& [k, e] : sprites_) destroy(e);
    for (auto& [k, e] : texts_) destroy(e);
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
    if (ttf_ready_) TTF_Quit();
}

void TextureCache::destroy(Entry& e) {
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    e.tex.texture = nullptr;
}

void TextureCache::set_base_pixels_per_unit(float ppu) {
    if (ppu > 0) base_ppu_ = ppu;
}

bool TextureCache::too_big_whole(std::string_view name, float pixels_per_unit) const {
    if (exact_ || !(screen_.x > 0) || !(screen_.y > 0)) return false;  // no screen known yet: made whole
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info || info->kind != SpriteFileInfo::Kind::Svg) return false;
    const Vec2 units = info->size_units();
    if (!(units.x > 0) || !(units.y > 0)) return false;
    const float w = static_cast<float>(raster_width(units, step_for(*info, pixels_per_unit)));
    return w * (w * units.y / units.x) > kTooBigScreens * screen_.x * screen_.y;
}

const Texture* TextureCache::sprite_part(std::string_view name, float pixels_per_unit, const TextureRect& wanted,
                                         TextureRect& covered) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info || info->kind != SpriteFileInfo::Kind::Svg) return nullptr;
    auto cut = [](float f, bool up) {
        const float g = f * kPartGrid;
        return std::clamp(static_cast<int>(up ? std::ceil(g - 1e-4f) : std::floor(g + 1e-4f)), 0, kPartGrid);
    };
    const int x0 = cut(wanted.x0, false), y0 = cut(wanted.y0, false), x1 = cut(wanted.x1, true), y1 = cut(wanted.y1, true);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    const float g = kPartGrid;
    covered = {x0 / g, y0 / g, x1 / g, y1 / g};
    const int step = step_for(*info, pixels_per_unit);
    std::string part_name = std::string(name) + kPartMark + std::to_string(x0) + "," + std::to_string(y0) + "," +
                            std::to_string(x1) + "," + std::to_string(y1);
    Key key = std::make_tuple(assets_dir_, part_name, step);
    auto found = [&](std::map<Key, Entry>::iterator it) -> const Texture* {
        use(it->second);
        return it->second.failed ? nullptr : &it->second.tex;
    };
    if (auto it = sprites_.find(key); it != sprites_.end()) return found(it);
    if (auto p = pending_.find(key); p != pending_.end()) {
        p->second.asked = frame_;
        if (!pool().done(p->second.job)) return nullptr;
        Entry e = from_surface(pool().finish(p->second.job), part_name, info->size_units());
        pending_.erase(p);
        ++stats_.parts_made;
        return found(sprites_.emplace(std::move(key), std::move(e)).first);
    }
    const bool first = !has_some_size(std::make_tuple(assets_dir_, std::string(name), step));
    if (!first && !settled(key)) return nullptr;
    const auto svg = svg_part(info->data, covered.x0, covered.y0, covered.x1, covered.y1);
    if (!svg) return nullptr;
    const int width = std::max(1, static_cast<int>(std::lround(raster_width(info->size_units(), step) * (x1 - x0) / g)));
    if (first) {
        // Nothing to draw in its place: made now, as any first picture is.
        SDL_RWops* rw = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, 0);
        SDL_RWclose(rw);
        ++stats_.parts_made;
        return found(sprites_.emplace(std::move(key), from_surface(surface, part_name, info->size_units())).first);
    }
    asks_.erase(key);
    const std::uint64_t job = next_job_++;
    pool().submit(job, *svg, width);
    pending_.emplace(std::move(key), Prefetch{job, frame_});
    return nullptr;
}

const Texture* TextureCache::any_size(std::string_view name, float pixels_per_unit) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info) return nullptr;
    const int step = step_for(*info, pixels_per_unit);
    Entry* bigger = nullptr;
    Entry* smaller = nullptr;
    const std::string n(name);
    for (auto it = sprites_.lower_bound(std::make_tuple(assets_dir_, n, INT_MIN));
         it != sprites_.end() && std::get<0>(it->first) == assets_dir_ && std::get<1>(it->first) == n; ++it) {
        if (it->second.failed) continue;
        if (std::get<2>(it->first) >= step) {
            if (!bigger) bigger = &it->second;
        } else {
            smaller = &it->second;
        }
    }
    Entry* e = bigger ? bigger : smaller;
    if (!e) return nullptr;
    use(*e);
    return &e->tex;
}

bool TextureCache::on_screen(const Key& key) const {
    const auto& dir = std::get<0>(key);
    const auto& name = std::get<1>(key);
    for (auto it = sprites_.lower_bound(std::make_tuple(dir, name, INT_MIN));
         it != sprites_.end() && std::get<0>(it->first) == dir && std::get<1>(it->first) == name; ++it)
        if (it->second.last_used + 1 >= frame_) return true;
    return false;
}

bool TextureCache::has_some_size(const Key& key) const {
    const auto first = std::make_tuple(std::get<0>(key), std::get<1>(key), INT_MIN);
    auto same = [&](const Key& k) { return std::get<0>(k) == std::get<0>(key) && std::get<1>(k) == std::get<1>(key); };
    const auto made = sprites_.lower_bound(first);
    const auto asked = pending_.lower_bound(first);
    return (made != sprites_.end() && same(made->first)) || (asked != pending_.end() && same(asked->first));
}

bool TextureCache::bigger_than_screen(const SpriteFileInfo& info, int step) const {
    const Vec2 units = info.size_units();
    if (!(units.x > 0) || !(units.y > 0) || !(screen_.x > 0) || !(screen_.y > 0)) return false;
    const float w = static_cast<float>(raster_width(units, step));
    return w * (w * units.y / units.x) > screen_.x * screen_.y;
}

void TextureCache::set_view_scale(float pixels_per_unit) {
    if (pixels_per_unit == view_scale_) return;
    // The first scale seen is no move: before it the camera was not known to change.
    if (view_scale_ > 0) view_still_since_ = frame_;
    view_scale_ = pixels_per_unit;
}

float TextureCache::raster_pixels_per_unit(float wanted) const {
    if (!(wanted > 0)) return base_ppu_;
    const float steps = std::round(std::log2(wanted / base_ppu_) * kStepsPerOctave);
    const float k = std::clamp(steps, static_cast<float>(-kMaxSteps), static_cast<float>(kMaxSteps));
    return base_ppu_ * std::exp2(k / kStepsPerOctave);
}

int TextureCache::step_for(const SpriteFileInfo& info, float pixels_per_unit) const {
    // PNGs have one resolution; only SVGs are made per size.
    const float ppu = info.kind == SpriteFileInfo::Kind::Svg ? raster_pixels_per_unit(pixels_per_unit) : 0.0f;
    return static_cast<int>(std::lround(ppu * 8.0f));
}

int TextureCache::raster_width(Vec2 units, int step) const {
    float ppu = static_cast<float>(step) / 8.0f;
    const float longest = std::max(units.x, units.y) * ppu;
    if (longest > kMaxRasterSide) ppu *= kMaxRasterSide / longest;
    return std::max(1, static_cast<int>(std::ceil(units.x * ppu - 0.01f)));
}

RasterPool& TextureCache::pool() {
    if (!pool_) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        pool_ = std::make_unique<RasterPool>(std::clamp(cores / 2, 1, 3));
    }
    return *pool_;
}

const Texture* TextureCache::sprite(std::string_view name, float pixels_per_unit) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info) return nullptr;
    const int step = step_for(*info, pixels_per_unit);
    Key key = std::make_tuple(assets_dir_, std::string(name), step);
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        auto p = pending_.find(key);
        bool ready = p != pending_.end() && pool().done(p->second.job);
        if (ready && !exact_ && on_screen(key) && !swap_fits(raster_pixels(*info, step))) ready = false;
        bool reappears = false;
        if (Entry* other = ready ? nullptr : stand_in(key, &reappears)) {
            // Mid-zoom: the nearest size now, this one from a worker once the zoom rests on it.
            // Back on screen: the nearest size for the few frames a worker takes over this one.
            if (p != pending_.end()) {
                p->second.asked = frame_;
            } else if (settled(key) || reappears) {
                start(key, *info, step);
            }
            use(*other);
            return other->failed ? nullptr : &other->tex;
        }
        Entry e;
        if (p != pending_.end()) {
            // Prefetched: usually finished by now; else done here, ahead of the rest of the queue.
            if (!pool().done(p->second.job)) {
                ++stats_.drawn_unready;
                if (FrameTrace::on()) FrameTrace::note("waited for worker: " + std::string(name));
            }
            SDL_Surface* surface = [&] {
                TracePhase wait("worker wait");
                return pool().finish(p->second.job);
            }();
            pending_.erase(p);
            ++stats_.svg_rasterised;
            if (surface) swapped_pixels_ += static_cast<long>(surface->w) * surface->h;
            e = from_surface(surface, std::string(name), info->size_units());
        } else {
            if (info->kind == SpriteFileInfo::Kind::Svg) ++stats_.drawn_unready;
            e = make_sprite(std::string(name), step);
        }
        asks_.erase(key);
        it = sprites_.emplace(std::move(key), std::move(e)).first;
        sizes_replaced_ = true;
    }
    use(it->second);
    return it->second.failed ? nullptr : &it->second.tex;
}

bool TextureCache::ready(std::string_view name, float pixels_per_unit) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info || info->kind != SpriteFileInfo::Kind::Svg) return true;
    const Key key = std::make_tuple(assets_dir_, std::string(name), step_for(*info, pixels_per_unit));
    if (sprites_.count(key)) return true;
    auto p = pending_.find(key);
    return p == pending_.end() || pool().done(p->second.job);
}

void TextureCache::use(Entry& e) {
    if (e.last_used == frame_) return;
    e.used_before = e.last_used;
    e.last_used = frame_;
}

TextureCache::Entry* TextureCache::stand_in(const Key& key, bool* reappears) {
    if (exact_) return nullptr;
    // Plain references, not a structured binding: clang 14 will not capture a binding in a lambda.
    const auto& dir = std::get<0>(key);
    const auto& name = std::get<1>(key);
    const int step = std::get<2>(key);
    const auto first = std::make_tuple(dir, name, INT_MIN);
    auto same_sprite = [&](const auto& it, const auto& end) {
        return it != end && std::get<0>(it->first) == dir && std::get<1>(it->first) == name;
    };
    bool on_screen = false;
    for (auto it = sprites_.lower_bound(first); same_sprite(it, sprites_.end()); ++it) {
        const Entry& e = it->second;
        const std::uint64_t before = e.last_used == frame_ ? e.used_before : e.last_used;  // 0: never
        on_screen = on_screen || (before != 0 && before + 1 == frame_);
    }
    if (reappears) *reappears = !on_screen;
    // Sizes a worker has finished for a zoom are only an upload away: better stand-ins than a
    // blurry small one. Not one made ahead for a hidden copy: uploaded and not drawn, it would be
    // dropped as replaced before that copy is shown.
    for (auto p = pending_.lower_bound(first); same_sprite(p, pending_.end());) {
        const SpriteFileInfo* info = sprite_catalog().find(dir, name);
        if (p->first == key || !on_screen || p->second.asked + 1 < frame_ || !pool().done(p->second.job) ||
            (info && !swap_fits(raster_pixels(*info, std::get<2>(p->first))))) {
            ++p;
            continue;
        }
        if (info) swapped_pixels_ += raster_pixels(*info, std::get<2>(p->first));
        Entry e = from_surface(pool().finish(p->second.job), name, info ? info->size_units() : Vec2{});
        ++stats_.svg_rasterised;
        e.last_used = p->second.asked;
        sprites_.emplace(p->first, std::move(e));
        sizes_replaced_ = true;
        p = pending_.erase(p);
    }
    // The smallest size at least as big, else the biggest: shrinking looks better than stretching.
    Entry* bigger = nullptr;
    Entry* smaller = nullptr;
    for (auto it = sprites_.lower_bound(first); same_sprite(it, sprites_.end()); ++it) {
        // Coming into view, only a size made before this frame stands in: a picture first shown
        // at two sizes at once gets both exact.
        if (it->second.failed || (!on_screen && it->second.made >= frame_)) continue;
        if (std::get<2>(it->first) >= step) {
            if (!bigger) bigger = &it->second;
        } else {
            smaller = &it->second;
        }
    }
    return bigger ? bigger : smaller;
}

bool TextureCache::settled(const Key& key) {
    Ask& a = asks_[key];
    if (a.last + 1 < frame_) a.first = frame_;
    a.last = frame_;
    const std::uint64_t asked_for = frame_ - a.first;
    const bool view_at_rest = frame_ - view_still_since_ >= kSettleFrames;
    return asked_for >= kLongAskFrames || (asked_for >= kSettleFrames && view_at_rest);
}

void TextureCache::prefetch(std::string_view name, float pixels_per_unit, bool drawn_now, bool needed) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info || info->kind != SpriteFileInfo::Kind::Svg) return;
    const int step = step_for(*info, pixels_per_unit);
    Key key = std::make_tuple(assets_dir_, std::string(name), step);
    if (sprites_.count(key)) return;
    if (auto p = pending_.find(key); p != pending_.end()) {
        p->second.asked = frame_;
        return;
    }
    // On screen at another size just now: a zoom is moving, and its steps are not chased.
    if (drawn_now && stand_in(key) && !settled(key)) return;
    // Off screen, a size bigger than the whole screen is a guess at a close-up it may never be
    // shown in (a hidden full-screen panel while the camera is zoomed in): with a size of it made
    // or under way already, that one will do until it is shown.
    // Nor is one chased while the camera moves, for a picture not shown (scaled to nothing, faded
    // out) that has a size already.
    // A hidden one held back so is asked for again once the camera rests (retry_held_back).
    if (!needed && !on_screen(key) && has_some_size(key)) {
        if (bigger_than_screen(*info, step)) return;
        if (frame_ - view_still_since_ < kSettleFrames) {
            held_back_ = held_back_ || !drawn_now;
            return;
        }
    }
    // Too big to make whole: the draw asks for the part on screen instead.
    if (!needed && too_big_whole(name, pixels_per_unit)) return;
    start(std::move(key), *info, step);
}

bool TextureCache::retry_held_back() {
    if (!held_back_ || frame_ - view_still_since_ < kSettleFrames) return false;
    held_back_ = false;
    return true;
}

void TextureCache::start(Key key, const SpriteFileInfo& info, int step) {
    const auto& [dir, name, s] = key;
    // One size under way per sprite: a hidden object's size can move between walks.
    for (auto p = pending_.lower_bound(std::make_tuple(dir, name, INT_MIN));
         p != pending_.end() && std::get<0>(p->first) == dir && std::get<1>(p->first) == name;) {
        if (p->second.asked < frame_) {
            pool().cancel(p->second.job);
            p = pending_.erase(p);
        } else {
            ++p;
        }
    }
    const std::uint64_t job = next_job_++;
    pool().submit(job, info.data, raster_width(info.size_units(), step));
    pending_.emplace(std::move(key), Prefetch{job, frame_});
}

void TextureCache::wait_for_workers() {
    for (auto& [key, p] : pending_) {
        while (!pool().done(p.job)) std::this_thread::yield();
    }
}

TextureCache::Entry TextureCache::from_surface(SDL_Surface* surface, const std::string& name, Vec2 size_units) {
    Entry e;
    if (surface) {
        upload(renderer_, surface, e.tex);
        e.tex.width = surface->w;
        e.tex.height = surface->h;
        SDL_FreeSurface(surface);
    }
    e.tex.size_units = size_units;
    e.made = frame_;
    if (!e.tex.texture) {
        e.failed = true;
        error_log("sprite \"" + name + "\" could not be made into a texture: " + SDL_GetError());
    }
    return e;
}

TextureCache::Entry TextureCache::make_sprite(const std::string& name, int step) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    SDL_RWops* rw = SDL_RWFromConstMem(info->data.data(), static_cast<int>(info->data.size()));
    SDL_Surface* surface = nullptr;
    if (info->kind == SpriteFileInfo::Kind::Svg) {
        TracePhase p("raster on main");
        if (FrameTrace::on()) FrameTrace::note("raster on main: " + name);
        surface = IMG_LoadSizedSVG_RW(rw, raster_width(info->size_units(), step), 0);
        ++stats_.svg_rasterised;
    } else {
        TracePhase p("png on main");
        surface = IMG_LoadTyped_RW(rw, 0, "PNG");
        ++stats_.png_loaded;
    }
    SDL_RWclose(rw);
    return from_surface(surface, name, info->size_units());
}

TTF_Font* TextureCache::font(int pixel_size) {
    if (font_dir_ != assets_dir_) {
        for (auto& [px, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
        font_data_.clear();
        font_dir_ = assets_dir_;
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
        const std::string path = assets_dir_ + kFontFile;
        auto data = read_file(path);
        if (!data || data->empty()) {
            error_log("text: no font at " + path);
            return nullptr;
        }
        font_data_ = std::move(*data);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(font_data_.data(), static_cast<int>(font_data_.size()));
    TTF_Font* f = TTF_OpenFontRW(rw, 1, pixel_size);
    if (!f) {
        error_log(std::string("text: the font did not open: ") + TTF_GetError());
        return nullptr;
    }
    fonts_[pixel_size] = f;
    return f;
}

const Texture* TextureCache::text(const std::string& text, int pixel_size, TextAlign align) {
    if (text.empty() || pixel_size <= 0) return nullptr;
    auto key = std::make_tuple(text, pixel_size, static_cast<int>(align));
    auto it = texts_.find(key);
    if (it == texts_.end()) it = texts_.emplace(std::move(key), make_text(text, pixel_size, align)).first;
    it->second.last_used = frame_;
    return it->second.failed ? nullptr : &it->second.tex;
}

TextureCache::Entry TextureCache::make_text(const std::string& text, int pixel_size, TextAlign align) {
    Entry e;
    e.failed = true;
    TTF_Font* f = font(pixel_size);
    if (!f) return e;
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    // Wrapping only at line breaks: the scene decides where lines end.
    TracePhase p("text");
    if (FrameTrace::on()) FrameTrace::note("text: " + text);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    ++stats_.text_rendered;
    if (!s) return e;
    upload(renderer_, s, e.tex);
    e.tex.width = s->w;
    e.tex.height = s->h;
    SDL_FreeSurface(s);
    e.failed = e.tex.texture == nullptr;
    return e;
}

void TextureCache::drop_superseded(std::uint64_t before) {
    // The newest use of each sprite, so the size in use is never the one dropped.
    std::map<std::pair<std::string, std::string>, std::uint64_t> newest;
    for (const auto& [k, e] : sprites_) {
        auto& n = newest[{std::get<0>(k), std::get<1>(k)}];
        n = std::max(n, e.last_used);
    }
    bool several = false;
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        const auto& [dir, name, step] = it->first;
        const std::uint64_t last = it->second.last_used;
        if (last < newest[{dir, name}] && last < before) {
            destroy(it->second);
            it = sprites_.erase(it);
            ++stats_.evicted;
            continue;
        }
        const auto next = std::next(it);
        several = several || (next != sprites_.end() && std::get<0>(next->first) == dir && std::get<1>(next->first) == name);
        it = next;
    }
    sizes_replaced_ = several;
}

bool TextureCache::swap_fits(long pixels) const {
    return swapped_pixels_ == 0 || swapped_pixels_ + pixels <= kSwapPixelsPerFrame;
}

long TextureCache::raster_pixels(const SpriteFileInfo& info, int step) const {
    const Vec2 units = info.size_units();
    if (!(units.x > 0) || !(units.y > 0)) return 0;
    const long w = raster_width(units, step);
    return w * static_cast<long>(std::ceil(static_cast<float>(w) * units.y / units.x));
}

void TextureCache::end_frame() {
    ++frame_;
    swapped_pixels_ = 0;
    if (!exact_ && sizes_replaced_ && frame_ > kReplacedFrames) drop_superseded(frame_ - kReplacedFrames);
    if (frame_ % kSweepEvery != 0) return;
    const std::uint64_t stale_before = frame_ > kStaleFrames ? frame_ - kStaleFrames : 0;
    // Exact sizes are made on the spot, so there a replaced size is kept longer for a zoom back.
    const std::uint64_t keep = exact_ ? kStaleFrames : kSupersededFrames;
    const std::uint64_t superseded_before = frame_ > keep ? frame_ - keep : 0;
    // The newest use of each sprite, so the size in use is never the one dropped.
    std::map<std::pair<std::string, std::string>, std::uint64_t> newest;
    for (const auto& [k, e] : sprites_) {
        auto& n = newest[{std::get<0>(k), std::get<1>(k)}];
        n = std::max(n, e.last_used);
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        const auto& [dir, name, step] = it->first;
        const bool unwanted = !wanted_.empty() && !wanted_.count(name);
        // A part of a too-big sprite counts as replaced: another part or a whole size takes over.
        const bool superseded = it->second.last_used < newest[{dir, name}] || name.find(kPartMark) != std::string::npos;
        if ((unwanted && it->second.last_used < stale_before) ||
            (superseded && it->second.last_used < superseded_before)) {
            destroy(it->second);
            it = sprites_.erase(it);
            ++stats_.evicted;
        } else {
            ++it;
        }
    }
    // A picture made ahead for a sprite the scene no longer names goes too, and so does one bigger
    // than the screen made ahead beside a size that was drawn: its surface would otherwise sit in
    // memory for good. One that fits the screen stays, so a panel shown later is ready.
    for (auto it = pending_.begin(); it != pending_.end();) {
        const auto& [dir, name, step] = it->first;
        // A part nobody asks for any more is only a cut the camera has left.
        const bool part = is_part(name);
        const bool unwanted = !wanted_.empty() && !wanted_.count(std::string(sprite_of(name)));
        const SpriteFileInfo* info = part ? nullptr : sprite_catalog().find(dir, name);
        const bool drawn_otherwise = newest.count({dir, name}) != 0 && (!info || bigger_than_screen(*info, step));
        if (it->second.asked < stale_before && (part || unwanted || drawn_otherwise)) {
            pool().cancel(it->second.job);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(asks_, [&](const auto& a) { return a.second.last < superseded_before; });
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.last_used < stale_before) {
            destroy(it->second);
            it = texts_.erase(it);
            ++stats_.evicted;
        } else {
            ++it;
        }
    }
}

void TextureCache::reset() {
    if (pool_) pool_->cancel_all();
    pending_.clear();
    asks_.clear();
    for (auto& [k, e] : sprites_) destroy(e);
    for (auto& [k, e] : texts_) destroy(e);
    sprites_.clear();
    texts_.clear();
    ++stats_.resets;
}

}  // namespace eng
