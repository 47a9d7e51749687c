/*
 * Takes an SVG size from a request to a finished texture. A request becomes a key of assets
 * directory, sprite name and size step, so requests that round to the same step share one job. The
 * key waits in pending_ with its job number while the pool rasterises, and moves to sizes_ once
 * the surface has been uploaded. Sprites that are not in the catalog, or are not SVGs, start no
 * job here.
 */
#include <SDL.h>

#include <algorithm>
#include <thread>

#include "engine/base/threads.hpp"
#include "engine/render/raster_pool.hpp"
#include "engine/render/sprite_catalog.hpp"
#include "engine/render/texture_cache.hpp"

// What is made ahead of its draw: pictures handed to the workers before a frame shows them, and
// the next scene's uploaded while its load waits.
namespace eng {

// Made on first use. Half the cores, kept within 1 to 3: 8 cores give 3 workers, and an unknown
// count, reported as 0, still gives 1. Without worker threads the pool has none, and jobs advance
// through run_one.
RasterPool& TextureCache::pool() {
    if (!pool_) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        pool_ = std::make_unique<RasterPool>(kWorkerThreads ? std::clamp(cores / 2, 1, 3) : 0);
    }
    return *pool_;
}

bool TextureCache::ready(std::string_view name, float pixels_per_unit) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info || info->kind != SpriteFileInfo::Kind::Svg) return true;
    const Key key{assets_dir_, std::string(name), step_for(*info, pixels_per_unit)};
    if (sizes_.find(key)) return true;
    auto p = pending_.find(key);
    // A size nobody asked for also counts as ready, since there is no job to wait on.
    return p == pending_.end() || pool().done(p->second.job);
}

bool TextureCache::upload_ahead(std::string_view name, float pixels_per_unit) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info || info->kind != SpriteFileInfo::Kind::Svg || !renderer_) return ready(name, pixels_per_unit);
    const int step = step_for(*info, pixels_per_unit);
    Key key{assets_dir_, std::string(name), step};
    if (sizes_.find(key)) return true;
    auto p = pending_.find(key);
    if (p == pending_.end()) return true;
    // Returning here leaves the job in pending_, so a later frame can try again.
    if (!pool().done(p->second.job) || !schedule_.upload_fits(steps_.raster_pixels(info->size_units(), step)))
        return false;
    SDL_Surface* surface = pool().finish(p->second.job);
    if (surface) schedule_.spend(static_cast<long>(surface->w) * surface->h);
    SizeEntry e = from_surface(surface, std::string(name), info->size_units());
    pending_.erase(p);
    ++stats_.svg_rasterised;
    ++stats_.uploaded_ahead;
    e.ahead = true;
    e.last_used = schedule_.frame();
    sizes_.add(std::move(key), std::move(e));
    sizes_replaced_ = true;
    return true;
}

void TextureCache::prefetch(std::string_view name, float pixels_per_unit, bool drawn_now, bool needed) {
    const SpriteFileInfo* info = sprite_catalog().find(assets_dir_, name);
    if (!info || info->kind != SpriteFileInfo::Kind::Svg) return;
    const int step = step_for(*info, pixels_per_unit);
    Key key{assets_dir_, std::string(name), step};
    if (sizes_.find(key)) return;
    if (auto p = pending_.find(key); p != pending_.end()) {
        // Keeps the job alive: start() cancels jobs of the same sprite that were last asked for in
        // an earlier frame.
        p->second.asked = schedule_.frame();
        return;
    }
    // On screen at another size just now: a zoom is moving, and its steps are not chased.
    if (drawn_now && stand_in(key) && !schedule_.settled(key)) return;
    SizeSchedule::AheadFacts facts;
    facts.needed = needed;
    facts.drawn_now = drawn_now;
    facts.on_screen = sizes_.on_screen(key, schedule_.frame());
    facts.has_some_size = has_some_size(key);
    facts.bigger_than_screen = steps_.bigger_than_screen(info->size_units(), step);
    facts.too_big_whole = too_big_whole(name, pixels_per_unit);
    if (schedule_.ahead(facts) == SizeSchedule::Ahead::Make) start(std::move(key), *info, step);
}

void TextureCache::start(Key key, const SpriteFileInfo& info, int step) {
    // One size under way per sprite: a hidden object's size can move between walks.
    for (auto p = pending_.lower_bound(first_of(key)); p != pending_.end() && same_sprite(p->first, key);) {
        if (p->second.asked < schedule_.frame()) {
            pool().cancel(p->second.job);
            p = pending_.erase(p);
        } else {
            ++p;
        }
    }
    submit(std::move(key), info.data, steps_.raster_width(info.size_units(), step));
}

// The key must not be pending already: emplace would keep the old entry and the new job's number
// would be lost.
void TextureCache::submit(Key key, std::string svg, int width) {
    const std::uint64_t job = next_job_++;
    pool().submit(job, std::move(svg), width);
    pending_.emplace(std::move(key), Prefetch{job, schedule_.frame(), schedule_.frame()});
}

bool TextureCache::rasterise_one_queued() { return pool_ && pool_->run_one(); }

void TextureCache::wait_for_workers() {
    for (auto& [key, p] : pending_) {
        // The calling thread takes queued jobs itself, so this also ends with no worker threads;
        // it yields only when there is nothing left to take. Finished surfaces stay in the pool
        // and their keys in pending_.
        while (!pool().done(p.job))
            if (!pool().run_one()) std::this_thread::yield();
    }
}

}  // namespace eng
