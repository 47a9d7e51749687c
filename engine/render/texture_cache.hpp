#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/math.hpp"
#include "engine/render/draw_quad.hpp"
#include "engine/render/size_schedule.hpp"
#include "engine/render/size_steps.hpp"
#include "engine/render/sprite_sizes.hpp"
#include "engine/render/text_cache.hpp"
#include "engine/render/texture.hpp"

namespace eng {

class RasterPool;
struct SpriteFileInfo;

struct TextureStats {
    int svg_rasterised = 0;  // SVG rasterisations since the cache was made
    int drawn_unready = 0;   // of them, made or waited for by the draw that first showed them
    int png_loaded = 0;
    int text_rendered = 0;
    int evicted = 0;
    int resets = 0;
    int parts_made = 0;  // on-screen parts of sprites too big to make whole
    int uploads = 0;     // textures made on the device, sprites and text
    long uploaded_pixels = 0;
    int uploaded_ahead = 0;  // of them, sprites uploaded before a draw asked for them
};

// Every texture of one SDL renderer, kept across scene loads: the sizes of sprites (SpriteSizes),
// made when the schedule says (SizeSchedule), by workers (RasterPool) or here, and text
// (TextCache). SVGs are rasterised for the size they are drawn at, in steps: base pixels per unit x 2^(k/8), so the standard camera gets
// sprites at exactly their drawn size and a camera zoom re-rasterises only every eighth of an
// octave. A size nobody drew for a while is dropped once the same sprite has a newer one.
// While a zoom moves, a sprite that has some size made is drawn at the nearest one, scaled, and
// its own size is made on a worker once it has been asked for a few frames running; a picture
// with no size made yet is made at once. With exact sizes on (screenshots) every draw waits for
// its own size, so a picture never depends on the timing of the workers.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // A cache made before its window (null renderer) only prefetches until it is given one.
    void attach(SDL_Renderer* renderer) { renderer_ = renderer; }
    void set_assets_dir(std::string dir) { assets_dir_ = std::move(dir); }
    const std::string& assets_dir() const { return assets_dir_; }
    // The pixels per unit of the default camera in this output (viewport height / 10).
    void set_base_pixels_per_unit(float ppu) { steps_.set_base_pixels_per_unit(ppu); }
    void set_exact_sizes(bool exact) { exact_ = exact; }
    // Once per drawn frame, the camera's pixels per unit: while it changes a zoom is moving, and
    // no size of its path is made (each would be dropped a moment later).
    void set_view_scale(float pixels_per_unit) { schedule_.set_view_scale(pixels_per_unit); }
    // The output's size in pixels, so a picture can be told to be bigger than all of it.
    void set_screen_size(float width, float height) { steps_.set_screen_size(width, height); }
    [[nodiscard]] bool exact_sizes() const { return exact_; }

    // The sprite for drawing at `pixels_per_unit` output pixels per unit of its natural size;
    // null when it does not exist or does not decode (logged once).
    [[nodiscard]] const Texture* sprite(std::string_view name, float pixels_per_unit);
    // In the window, a sprite whose whole picture at this size would have well more pixels than
    // the screen (a backdrop in a close-up) is made only for the part of it on screen.
    [[nodiscard]] bool too_big_whole(std::string_view name, float pixels_per_unit) const;
    // That part: `wanted` (fractions of the sprite, y down) snapped outwards to 32nds of it, which
    // `covered` gets. Null until made: a worker makes it once it has been asked for with the camera
    // at rest (at once when no size of the sprite is made yet); meanwhile draw `any_size`.
    [[nodiscard]] const Texture* sprite_part(std::string_view name, float pixels_per_unit, const TextureRect& wanted,
                                             TextureRect& covered);
    // The size `sprite` would return at once, if made already: asks for nothing, uses nothing.
    [[nodiscard]] const Texture* made(std::string_view name, float pixels_per_unit);
    // The made size of the sprite nearest to `pixels_per_unit` (the smallest bigger one, else the
    // biggest), asking for nothing; null when none is made.
    [[nodiscard]] const Texture* any_size(std::string_view name, float pixels_per_unit);
    // Starts rasterising the sprite for `pixels_per_unit` on a worker unless it is made or under
    // way, so that drawing it later finds it ready (SVGs only; PNGs load when first drawn).
    // `drawn_now`: it is on screen this frame, so a moving zoom's steps are not chased.
    // `needed`: a frame about to be drawn shows it at this size (the next scene's first), so it is
    // made even where a picture off screen would not be made ahead.
    void prefetch(std::string_view name, float pixels_per_unit, bool drawn_now = false, bool needed = false);
    // True once, when the camera has come to rest after a hidden picture's size was held back
    // while it moved: time to ask for the hidden pictures again.
    [[nodiscard]] bool retry_held_back() { return schedule_.retry_held_back(); }
    [[nodiscard]] std::size_t prefetches_pending() const { return pending_.size(); }
    // False while a worker is still making this picture; true once `sprite` would not wait for it.
    [[nodiscard]] bool ready(std::string_view name, float pixels_per_unit);
    // For a picture a frame about to be drawn shows (the next scene's first, while its load
    // waits): uploads it once a worker has made it, within the frame's upload budget, and keeps
    // it until drawn. True once it is uploaded (or is nothing to upload), so the frames a load
    // waits share the uploads and its first frame makes none.
    [[nodiscard]] bool upload_ahead(std::string_view name, float pixels_per_unit);
    // Blocks until every picture under way is rasterised (it is uploaded when next drawn).
    void wait_for_workers();
    // With no worker threads: makes one picture asked for ahead, here; false when none waits.
    bool rasterise_one_queued();
    // The sprites the scene can show, from a walk over all of it: any other one nobody drew for
    // a while goes, so the pictures of scenes left behind do not pile up.
    void set_wanted(std::set<std::string> names) { wanted_ = std::move(names); }
    // White text at a font pixel size, to be tinted by colour modulation.
    [[nodiscard]] const Texture* text(const std::string& text, int pixel_size, TextAlign align);

    // Once per drawn frame: ages entries and drops stale sizes, sprites no longer wanted and
    // unused text.
    void end_frame();
    // The render device lost its textures (Android resume, driver reset): forget every one;
    // each is made again when it is next drawn.
    void reset();

    [[nodiscard]] const TextureStats& stats() const { return stats_; }
    [[nodiscard]] std::size_t texture_count() const { return sizes_.size() + texts_.size(); }

    // The size step used for a wanted pixels per unit (exposed for tests).
    [[nodiscard]] float raster_pixels_per_unit(float wanted) const { return steps_.raster_pixels_per_unit(wanted); }

private:
    using Key = SizeKey;
    SizeEntry make_sprite(const std::string& name, int step);
    // `measured`: made by RasterPool::rasterise, which measured its opacity.
    SizeEntry from_surface(SDL_Surface* surface, const std::string& name, Vec2 size_units, bool measured = true);
    [[nodiscard]] int step_for(const SpriteFileInfo& info, float pixels_per_unit) const;
    RasterPool& pool();
    void start(Key key, const SpriteFileInfo& info, int step);
    void submit(Key key, std::string svg, int width);
    // Another size of the same sprite to draw in its place, or null when exact sizes are on or
    // none was made before this frame. `reappears`: the sprite was not on screen the frame before.
    SizeEntry* stand_in(const Key& key, bool* reappears = nullptr);
    // Uploads sizes workers have finished for a sprite on screen, within the frame's budget.
    void swap_in_finished(const Key& key);
    [[nodiscard]] bool has_some_size(const Key& key) const;  // of its sprite, made or under way
    const Texture* used(SizeEntry& e);

    SDL_Renderer* renderer_;
    std::string assets_dir_ = "assets";
    SizeSteps steps_;
    TextureStats stats_;
    int texts_evicted_ = 0;
    SpriteSizes sizes_;
    SizeSchedule schedule_;
    TextCache texts_;
    struct Prefetch {
        std::uint64_t job = 0;    // of the pool
        std::uint64_t asked = 0;  // the frame it was last asked for
        std::uint64_t started = 0;  // the frame it was handed to the pool
    };
    std::map<Key, Prefetch> pending_;
    std::set<std::string> wanted_;
    bool exact_ = false;
    bool sizes_replaced_ = false;  // a sprite got a size beside one it had: the old one may go soon
    std::uint64_t next_job_ = 1;
    std::unique_ptr<RasterPool> pool_;  // last, so its workers stop before the rest goes
};

}  // namespace eng
