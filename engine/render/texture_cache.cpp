#include "engine/render/texture_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/base/frame_trace.hpp"
#include "engine/base/log.hpp"
#include "engine/render/raster_pool.hpp"
#include "engine/render/sprite_catalog.hpp"

namespace eng {
namespace {

constexpr std::uint64_t kStaleFrames = 120;
constexpr std::uint64_t kSweepEvery = 30;
// A size another one has replaced goes sooner: after a close-up it is only memory. Offscreen
// canvases make sizes on the spot and keep a replaced one longer; the window drops it as soon as
// nothing drew it for a few frames, so a zoom holds one size of a sprite, two while they swap.
constexpr std::uint64_t kSupersededFrames = 30;
constexpr std::uint64_t kReplacedFrames = 10;

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() { pool_.reset(); }


int TextureCache::step_for(const SpriteFileInfo& info, float pixels_per_unit) const {
    return steps_.step(pixels_per_unit, info.kind == SpriteFileInfo::Kind::Svg);
}

const Texture* TextureCache::used(SizeEntry& e) {
    SpriteSizes::use(e, schedule_.frame());
    return e.failed ? nullptr : &e.tex;
}

const Texture* TextureCache::any_size(std::string_view name, float pixels_per_unit) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info) return nullptr;
    SizeEntry* e = sizes_.nearest(Key{assets_dir_, std::string(name), step_for(*info, pixels_per_unit)});
    return e ? used(*e) : nullptr;
}

const Texture* TextureCache::made(std::string_view name, float pixels_per_unit) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info) return nullptr;
    const SizeEntry* e = sizes_.find(Key{assets_dir_, std::string(name), step_for(*info, pixels_per_unit)});
    return e && !e->failed ? &e->tex : nullptr;
}

bool TextureCache::has_some_size(const Key& key) const {
    const auto asked = pending_.lower_bound(first_of(key));
    return sizes_.any(key) || (asked != pending_.end() && same_sprite(asked->first, key));
}

const Texture* TextureCache::sprite(std::string_view name, float pixels_per_unit) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info) return nullptr;
    const int step = step_for(*info, pixels_per_unit);
    Key key{assets_dir_, std::string(name), step};
    if (SizeEntry* e = sizes_.find(key)) return used(*e);
    const std::uint64_t frame = schedule_.frame();
    auto p = pending_.find(key);
    // A size handed to a worker this frame comes in from the next one, however quick the worker:
    // the frame a zoom's sizes swap in on does not hang on the machine's speed.
    bool ready = p != pending_.end() && p->second.started < frame && pool().done(p->second.job);
    if (ready && !exact_ && sizes_.on_screen(key, frame) && !schedule_.upload_fits(steps_.raster_pixels(info->size_units(), step)))
        ready = false;
    bool reappears = false;
    if (SizeEntry* other = ready ? nullptr : stand_in(key, &reappears)) {
        // Mid-zoom: the nearest size now, this one from a worker once the zoom rests on it.
        // Back on screen: the nearest size for the few frames a worker takes over this one.
        if (p != pending_.end()) {
            p->second.asked = frame;
        } else if (schedule_.settled(key) || reappears) {
            start(key, *info, step);
        }
        return used(*other);
    }
    SizeEntry e;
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
        if (surface) schedule_.spend(static_cast<long>(surface->w) * surface->h);
        e = from_surface(surface, std::string(name), info->size_units());
    } else {
        if (info->kind == SpriteFileInfo::Kind::Svg) ++stats_.drawn_unready;
        e = make_sprite(std::string(name), step);
    }
    schedule_.forget(key);
    sizes_replaced_ = true;
    return used(sizes_.add(std::move(key), std::move(e)));
}

void TextureCache::swap_in_finished(const Key& key) {
    // Sizes a worker has finished for a zoom are only an upload away: better stand-ins than a
    // blurry small one. Not one made ahead for a hidden copy: uploaded and not drawn, it would be
    // dropped as replaced before that copy is shown.
    const std::uint64_t frame = schedule_.frame();
    const SpriteFileInfo* info = sprite_catalog().find(std::get<0>(key), std::get<1>(key));
    for (auto p = pending_.lower_bound(first_of(key)); p != pending_.end() && same_sprite(p->first, key);) {
        const long pixels = info ? steps_.raster_pixels(info->size_units(), std::get<2>(p->first)) : 0;
        if (p->first == key || p->second.asked + 1 < frame || !pool().done(p->second.job) ||
            (info && !schedule_.upload_fits(pixels))) {
            ++p;
            continue;
        }
        schedule_.spend(pixels);
        SizeEntry e = from_surface(pool().finish(p->second.job), std::get<1>(key), info ? info->size_units() : Vec2{});
        ++stats_.svg_rasterised;
        e.last_used = p->second.asked;
        sizes_.add(p->first, std::move(e));
        sizes_replaced_ = true;
        p = pending_.erase(p);
    }
}

SizeEntry* TextureCache::stand_in(const Key& key, bool* reappears) {
    if (exact_) return nullptr;
    const std::uint64_t frame = schedule_.frame();
    const bool on_screen = sizes_.drawn_last_frame(key, frame);
    if (reappears) *reappears = !on_screen;
    if (on_screen) swap_in_finished(key);
    // Coming into view, only a size made before this frame stands in: a picture first shown at
    // two sizes at once gets both exact.
    return sizes_.nearest(key, on_screen ? UINT64_MAX : frame);
}

SizeEntry TextureCache::from_surface(SDL_Surface* surface, const std::string& name, Vec2 size_units, bool measured) {
    SizeEntry e;
    if (surface) {
        if (upload_texture(renderer_, surface, e.tex, measured)) {
            ++stats_.uploads;
            stats_.uploaded_pixels += static_cast<long>(surface->w) * surface->h;
        }
        e.tex.width = surface->w;
        e.tex.height = surface->h;
        SDL_FreeSurface(surface);
    }
    e.tex.size_units = size_units;
    e.made = schedule_.frame();
    if (!e.tex.texture) {
        e.failed = true;
        error_log("sprite \"" + name + "\" could not be made into a texture: " + SDL_GetError());
    }
    return e;
}

SizeEntry TextureCache::make_sprite(const std::string& name, int step) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    SDL_RWops* rw = SDL_RWFromConstMem(info->data.data(), static_cast<int>(info->data.size()));
    SDL_Surface* surface = nullptr;
    if (info->kind == SpriteFileInfo::Kind::Svg) {
        TracePhase p("raster on main");
        if (FrameTrace::on()) FrameTrace::note("raster on main: " + name);
        surface = RasterPool::rasterise(info->data, steps_.raster_width(info->size_units(), step));
        ++stats_.svg_rasterised;
    } else {
        TracePhase p("png on main");
        surface = IMG_LoadTyped_RW(rw, 0, "PNG");
        ++stats_.png_loaded;
    }
    SDL_RWclose(rw);
    return from_surface(surface, name, info->size_units(), info->kind == SpriteFileInfo::Kind::Svg);
}

const Texture* TextureCache::text(const std::string& text, int pixel_size, TextAlign align) {
    const Texture* t = texts_.get(renderer_, assets_dir_, text, pixel_size, align, schedule_.frame());
    if (texts_.rendered() != stats_.text_rendered) {
        stats_.uploads += texts_.rendered() - stats_.text_rendered;
        stats_.text_rendered = texts_.rendered();
    }
    return t;
}

void TextureCache::end_frame() {
    schedule_.end_frame();
    const std::uint64_t frame = schedule_.frame();
    if (!exact_ && sizes_replaced_ && frame > kReplacedFrames) sizes_replaced_ = sizes_.drop_replaced(frame - kReplacedFrames);
    stats_.evicted = sizes_.evicted() + texts_evicted_;
    if (frame % kSweepEvery != 0) return;
    const std::uint64_t stale_before = frame > kStaleFrames ? frame - kStaleFrames : 0;
    // Exact sizes are made on the spot, so there a replaced size is kept longer for a zoom back.
    const std::uint64_t keep = exact_ ? kStaleFrames : kSupersededFrames;
    const std::uint64_t superseded_before = frame > keep ? frame - keep : 0;
    sizes_.sweep(wanted_, stale_before, superseded_before);
    // A picture made ahead for a sprite the scene no longer names goes too, and so does one bigger
    // than the screen made ahead beside a size that was drawn: its surface would otherwise sit in
    // memory for good. One that fits the screen stays, so a panel shown later is ready.
    for (auto it = pending_.begin(); it != pending_.end();) {
        const auto& [dir, name, step] = it->first;
        // A part nobody asks for any more is only a cut the camera has left.
        const bool part = is_part(name);
        const bool unwanted = !wanted_.empty() && !wanted_.count(std::string(sprite_of(name)));
        const SpriteFileInfo* info = part ? nullptr : sprite_catalog().find(dir, name);
        const bool drawn_otherwise = sizes_.any(it->first) && (!info || steps_.bigger_than_screen(info->size_units(), step));
        if (it->second.asked < stale_before && (part || unwanted || drawn_otherwise)) {
            pool().cancel(it->second.job);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    schedule_.forget_asks_before(superseded_before);
    texts_evicted_ += texts_.sweep(stale_before);
    stats_.evicted = sizes_.evicted() + texts_evicted_;
}

void TextureCache::reset() {
    if (pool_) pool_->cancel_all();
    pending_.clear();
    schedule_.reset();
    sizes_.clear();
    texts_.clear();
    ++stats_.resets;
}

}  // namespace eng
