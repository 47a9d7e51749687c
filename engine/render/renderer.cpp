#include "engine/render/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/base/guard.hpp"
#include "engine/base/frame_trace.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/renderable.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_animation.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng {
namespace {

// Clamped first, because converting an out-of-range float to Uint8 is undefined. The added half
// rounds to nearest: 0.5 gives 127.5, then 128.
Uint8 byte(float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color sdl_colour(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

// Shown objects only: a hidden parent hides its whole subtree, so it is not walked.
template <typename Fn>
void walk_shown(const GameObject& obj, Fn& fn) {
    if (!obj.active_self() || obj.marked_for_destruction()) return;
    // A parent comes before its children, so at equal sorting order and depth a child is drawn
    // over its parent.
    fn(obj);
    for (const GameObject* c : obj.children()) walk_shown(*c, fn);
}

// Sprites a component names in its fields (a tool's other look, a button's pressed picture).
void prefetch_sprite_fields(const ClassInfo& info, Component& c, RenderContext& ctx, float ppu,
                            std::set<std::string>& wanted) {
    for (const FieldInfo& f : info.fields)
        if (f.kind == FieldKind::Sprite && f.address) {
            // The address is untyped; the kind check above is what makes this cast valid.
            const std::string& name = static_cast<const SpriteRef*>(f.address(c))->name;
            ctx.textures->prefetch(name, ppu);
            wanted.insert(name);
        }
    // Inherited fields are listed in the base's own ClassInfo, so the bases are walked too.
    for (const ClassInfo* base : info.bases) prefetch_sprite_fields(*base, c, ctx, ppu, wanted);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), textures_(std::make_unique<TextureCache>(sdl)) {}

// Defined here because the header only forward-declares TextureCache, and unique_ptr needs the
// whole type to delete it.
Renderer::~Renderer() = default;

void Renderer::attach(SDL_Renderer* sdl) {
    sdl_ = sdl;
    textures_->attach(sdl);
}

// Leaves `record` alone, so draw sets it afterwards. Without a camera the scale is 0, and neither
// caller goes on to use it.
void Renderer::begin(EngineCore& engine, const Viewport& vp, RenderContext& ctx) {
    ctx.renderer = sdl_;
    ctx.camera = Camera::main();
    ctx.viewport = vp;
    ctx.pixels_per_unit = ctx.camera ? ctx.camera->pixels_per_unit(vp) : 0.0f;
    ctx.textures = textures_.get();
    ctx.time = engine.time().time;
}

void Renderer::prefetch(EngineCore& engine, const Viewport& vp) {
    textures_->set_assets_dir(engine.config().assets_dir);
    // A viewport 800 pixels high gives 80 pixels per unit.
    textures_->set_base_pixels_per_unit(vp.height / 10.0f);
    RenderContext ctx;
    begin(engine, vp, ctx);
    if (!ctx.camera) return;
    collect(engine);
    prepare(engine, ctx);
}

void Renderer::collect(EngineCore& engine) {
    items_.clear();
    int sequence = 0;
    auto visit = [&](const GameObject& o) {
        for (const auto& c : o.components()) {
            auto* r = dynamic_cast<Renderable*>(c.get());
            if (r && r->enabled() && !r->marked_for_destruction())
                items_.push_back({r, r->sorting_order, r->depth(), sequence++});
        }
    };
    for (const GameObject* root : engine.world().roots()) walk_shown(*root, visit);
    // Sequence numbers are unique, so no two items tie and the unstable sort still gives a
    // repeatable order. With order 0 at z 5 and z 1, and order 1 at z 9, they are drawn in just
    // that sequence.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

void Renderer::prepare(EngineCore& engine, RenderContext& ctx) {
    // What this frame draws goes to the workers first, so its pictures are made side by side.
    for (const Item& item : items_) item.r->prepare(ctx, true);
    // Then, when the scene has changed, everything it may show later: hidden objects, other
    // pictures of a sprite's collection and animation, and sprites other components hold.
    const std::uint64_t version = engine.world().structure_version();
    // Also once the camera rests after a move held some of them back.
    if (!ctx.textures->retry_held_back() && version == prepared_version_) return;
    prepared_version_ = version;
    std::set<std::string> wanted;
    engine.world().for_each([&](GameObject& o) {
        if (o.marked_for_destruction()) return;
        const Sprite* own = o.try_get<Sprite>();
        // Animation frames and sprite fields have no placement of their own, so they are requested
        // at the scale of the object's sprite, or the camera's if it has none.
        const float ppu = own ? own->expected_pixels_per_unit(ctx) : ctx.pixels_per_unit;
        for (const auto& c : o.components()) {
            if (auto* r = dynamic_cast<Renderable*>(c.get())) {
                // Shown renderables pass here again with false, which is what makes a Sprite ask
                // for its whole collection.
                r->prepare(ctx, false);
            } else if (auto* a = dynamic_cast<SpriteAnimation*>(c.get())) {
                for (const std::string& frame : a->frames) ctx.textures->prefetch(frame, ppu);
            }
            // A separate chain, since a Sprite is also a Renderable and the first chain has
            // already taken it.
            if (auto* sprite = dynamic_cast<const Sprite*>(c.get())) {
                wanted.insert(sprite->sprite_name());
                wanted.insert(sprite->collection.begin(), sprite->collection.end());
            } else if (auto* a = dynamic_cast<const SpriteAnimation*>(c.get())) {
                wanted.insert(a->frames.begin(), a->frames.end());
            }
            const ClassInfo* info = c->class_info();
            if (!info) continue;
            prefetch_sprite_fields(*info, *c, ctx, ppu, wanted);
        }
    });
    ctx.textures->set_wanted(std::move(wanted));
}

void Renderer::draw(EngineCore& engine, const Viewport& vp) {
    textures_->set_assets_dir(engine.config().assets_dir);
    textures_->set_base_pixels_per_unit(vp.height / 10.0f);

    // In the window each call is made at once; a canvas keeps them to skip a repeated picture.
    DrawList direct(sdl_);
    calls_.clear();
    DrawList& out = skip_repeats_ ? calls_ : direct;
    out.clip(nullptr);
    out.blend(SDL_BLENDMODE_NONE);
    Camera* camera = Camera::main();
    stats_ = {};
    stats_.had_camera = camera != nullptr;
    // Edges rounded, not the size: the picture takes the pixels whose middles are in it, as a fill
    // over the whole picture does.
    const int left = static_cast<int>(std::lround(vp.x)), top = static_cast<int>(std::lround(vp.y));
    const SDL_Rect picture{left, top, static_cast<int>(std::lround(vp.x + vp.width)) - left,
                           static_cast<int>(std::lround(vp.y + vp.height)) - top};
    const Color background = camera ? camera->background : kNoCamera;
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(sdl_, &out_w, &out_h);
    if (picture.x <= 0 && picture.y <= 0 && picture.x + picture.w >= out_w && picture.y + picture.h >= out_h) {
        // No bars: one clear, and no fill (a GL driver may compile a shader for a fill alone).
        out.colour(sdl_colour(background));
        out.clear_all();
    } else {
        out.colour(sdl_colour(kLetterbox));
        out.clear_all();
        out.colour(sdl_colour(background));
        out.fill_rect(picture);
    }
    if (camera) {
        out.clip(&picture);
        RenderContext ctx;
        begin(engine, vp, ctx);
        ctx.calls = &out;
        textures_->set_view_scale(ctx.pixels_per_unit);
        textures_->set_screen_size(vp.width, vp.height);
        {
            TracePhase p("collect");
            collect(engine);
        }
        {
            TracePhase p("prepare");
            prepare(engine, ctx);
        }
        stats_.renderables = static_cast<int>(items_.size());
        {
            TracePhase p("sprites");
            // Whatever an opaque picture over all of the picture hides is not drawn.
            std::size_t first = 0;
            for (std::size_t i = items_.size(); i-- > 0;)
                if (items_[i].r->covers_picture(ctx)) {
                    first = i;
                    break;
                }
            for (std::size_t i = first; i < items_.size(); ++i) {
                const Item& item = items_[i];
                // A draw must not end the frame; the picture goes on without the faulty piece.
                guarded([&] { return callback_site(*item.r, "draw"); }, [&] { item.r->draw(ctx); });
            }
        }
        out.clip(nullptr);
        if (vp.width > 0 && vp.height > 0) stats_.blended_screens = out.blended_pixels() / (vp.width * vp.height);
    }
    if (!skip_repeats_) {
        ++pictures_drawn_;
    } else if (!calls_.same_as(last_calls_)) {
        // Made before the cache may drop a texture the calls name.
        calls_.play(sdl_);
        ++pictures_drawn_;
        std::swap(calls_, last_calls_);
    }
    TracePhase sweep("texture sweep");
    textures_->end_frame();
}

}  // namespace eng
