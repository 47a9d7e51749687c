/*
 * Records SDL draw calls as a flat run of bytes, or passes them straight on when the list has a
 * renderer. Methods that draw shapes first add to the blending count, then either call SDL and
 * return, or write an op code followed by its arguments. play() reads those bytes back through
 * Reader, so the writes of an op and the reads in its case must agree in type and order. Blend
 * mode, clip and texture mods are remembered both ways, since the count depends on them.
 */
#include "engine/render/draw_list.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/renderable.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng {
namespace {

// Reads back what put() wrote, field by field.
class Reader {
public:
    // Borrows the bytes, so the list must not change while a Reader walks it. more() is meant for
    // the gap between two calls: get() does not check the end and relies on the writer having put
    // whole calls.
    explicit Reader(const std::vector<std::uint8_t>& bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    [[nodiscard]] bool more() const { return p_ < end_; }
    template <typename T>
    T get() {
        T v;
        // Values are packed without alignment (an int can follow a one-byte op directly), so they
        // are copied out and not read through a cast pointer.
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    const std::uint8_t* skip(std::size_t n) {
        const std::uint8_t* at = p_;
        p_ += n;
        return at;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

SDL_Rect get_rect(Reader& r) {
    SDL_Rect v;
    // The comma operator fixes the order of the reads. As arguments of one function call they
    // could run in any order and swap fields.
    v.x = r.get<int>(), v.y = r.get<int>(), v.w = r.get<int>(), v.h = r.get<int>();
    return v;
}

SDL_FRect get_frect(Reader& r) {
    SDL_FRect v;
    v.x = r.get<float>(), v.y = r.get<float>(), v.w = r.get<float>(), v.h = r.get<float>();
    return v;
}

SDL_Color get_colour(Reader& r) {
    SDL_Color c;
    c.r = r.get<Uint8>(), c.g = r.get<Uint8>(), c.b = r.get<Uint8>(), c.a = r.get<Uint8>();
    return c;
}

SDL_Texture* get_texture(Reader& r) {
    auto* t = r.get<SDL_Texture*>();
    (void)r.get<std::uint64_t>();  // the serial only tells lists apart
    return t;
}

}  // namespace

// Empties the list for the next picture and lets it be compared again. With no texture remembered,
// a copy counts as blended until texture_mods says otherwise.
void DrawList::clear() {
    bytes_.clear();
    comparable_ = true;
    last_blend_ = SDL_BLENDMODE_NONE;
    blended_pixels_ = 0;
    clipped_ = false;
    mods_of_ = nullptr;
}

void DrawList::count_blended(float x, float y, float w, float h) {
    float x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    // Only the part inside the clip counts: with a clip from x 0 to 100, a rectangle at x 90, 20
    // wide and 10 high, adds 10 * 10 = 100 pixels. One wholly outside ends with x1 <= x0 or y1 <=
    // y0 and adds nothing.
    if (clipped_) {
        x0 = std::max(x0, static_cast<float>(clip_x0_)), y0 = std::max(y0, static_cast<float>(clip_y0_));
        x1 = std::min(x1, static_cast<float>(clip_x1_)), y1 = std::min(y1, static_cast<float>(clip_y1_));
    }
    if (x1 > x0 && y1 > y0) blended_pixels_ += static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
}

// Only the last texture given mods is remembered; another one is taken to blend, so the count errs
// on the high side.
bool DrawList::blends(const Texture& t) const { return t.texture != mods_of_ || mods_blended_; }

template <typename T>
void DrawList::put(const T& v) {
    // The static type of the argument fixes how many bytes are written, so a changed type here
    // needs the same type in the matching get().
    put_bytes(&v, sizeof v);
}

void DrawList::put_bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
}

void DrawList::put_texture(const Texture& t) {
    // The address alone could match a later texture made at the same place, so the serial goes in
    // beside it. One unnumbered texture spoils the comparison for the whole list until clear().
    put(t.texture);
    put(t.serial);
    if (t.serial == 0) comparable_ = false;
}

// Field by field, so no padding byte ever takes part in a comparison.
#define PUT_RECT(r) put((r).x), put((r).y), put((r).w), put((r).h)
#define PUT_COLOUR(c) put((c).r), put((c).g), put((c).b), put((c).a)

void DrawList::blend(int mode) {
    // Kept with a renderer too, because the fills and untextured triangles look here to decide
    // whether they count as blended.
    last_blend_ = mode;
    if (direct_) {
        SDL_SetRenderDrawBlendMode(direct_, static_cast<SDL_BlendMode>(mode));
        return;
    }
    put(Op::Blend), put(mode);
}

void DrawList::colour(SDL_Color c) {
    if (direct_) {
        SDL_SetRenderDrawColor(direct_, c.r, c.g, c.b, c.a);
        return;
    }
    put(Op::Colour), PUT_COLOUR(c);
}

void DrawList::clear_all() {
    if (direct_) {
        SDL_RenderClear(direct_);
        return;
    }
    put(Op::Clear);
}

void DrawList::fill_rect(const SDL_Rect& r) {
    if (last_blend_ == SDL_BLENDMODE_BLEND)
        count_blended(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h));
    if (direct_) {
        SDL_RenderFillRect(direct_, &r);
        return;
    }
    put(Op::FillRect), PUT_RECT(r);
}

void DrawList::fill_rects(const SDL_FRect* rects, int count) {
    if (last_blend_ == SDL_BLENDMODE_BLEND)
        for (int k = 0; k < count; ++k) count_blended(rects[k].x, rects[k].y, rects[k].w, rects[k].h);
    if (direct_) {
        SDL_RenderFillRectsF(direct_, rects, count);
        return;
    }
    put(Op::FillRects), put(count);
    for (int k = 0; k < count; ++k) PUT_RECT(rects[k]);
}

void DrawList::clip(const SDL_Rect* r) {
    // Null lifts the clip. The edges are kept as x0 up to but not including x1, the form
    // count_blended intersects with.
    clipped_ = r != nullptr;
    if (r) clip_x0_ = r->x, clip_y0_ = r->y, clip_x1_ = r->x + r->w, clip_y1_ = r->y + r->h;
    if (direct_) {
        SDL_RenderSetClipRect(direct_, r);
        return;
    }
    if (!r) {
        put(Op::NoClip);
        return;
    }
    put(Op::Clip), PUT_RECT(*r);
}

void DrawList::texture_mods(const Texture& t, SDL_Color c, bool blended) {
    // The mods belong to the texture and last until the next call for it, so this comes before the
    // copies it is meant for.
    mods_of_ = t.texture;
    mods_blended_ = blended;
    if (direct_) {
        SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t.texture, c.a);
        SDL_SetTextureBlendMode(t.texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        return;
    }
    put(Op::Mods), put_texture(t), PUT_COLOUR(c), put(blended);
}

void DrawList::copy(const Texture& t, const SDL_Rect& src, const SDL_FRect& dst) {
    // Counted before the direct call returns, so both kinds of list keep a count.
    if (blends(t)) count_blended(dst.x, dst.y, dst.w, dst.h);
    if (direct_) {
        SDL_RenderCopyF(direct_, t.texture, &src, &dst);
        return;
    }
    put(Op::CopyF), put_texture(t), PUT_RECT(src), PUT_RECT(dst);
}

void DrawList::copy(const Texture& t, const SDL_Rect& src, const SDL_Rect& dst) {
    if (blends(t))
        count_blended(static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w), static_cast<float>(dst.h));
    if (direct_) {
        SDL_RenderCopy(direct_, t.texture, &src, &dst);
        return;
    }
    put(Op::Copy), put_texture(t), PUT_RECT(src), PUT_RECT(dst);
}

void DrawList::copy_ex(const Texture& t, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                       int flip) {
    // The clip is left out here: a turned rectangle cut by an upright clip is no longer a
    // rectangle that count_blended could measure.
    if (blends(t)) blended_pixels_ += static_cast<double>(dst.w) * static_cast<double>(dst.h);
    if (direct_) {
        SDL_RenderCopyExF(direct_, t.texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    put(Op::CopyEx), put_texture(t), PUT_RECT(src), PUT_RECT(dst), put(angle), put(flip);
}

void DrawList::geometry(const Texture* t, const SDL_Vertex* v, int vertices, const int* indices, int count) {
    // A texture brings its own blend mode; triangles without one follow the draw blend mode.
    if (t ? blends(*t) : last_blend_ == SDL_BLENDMODE_BLEND) {
        double area = 0;
        // Half the cross product of two edges is a triangle's area, and abs() makes the winding
        // irrelevant: (0,0), (10,0), (0,10) gives |10 * 10 - 0| / 2 = 50. The indices must be
        // there and hold `count` entries, each below `vertices`.
        for (int k = 0; k + 2 < count; k += 3) {
            const SDL_FPoint a = v[indices[k]].position, b = v[indices[k + 1]].position, c = v[indices[k + 2]].position;
            area += std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x))) / 2;
        }
        blended_pixels_ += area;
    }
    if (direct_) {
        SDL_RenderGeometry(direct_, t ? t->texture : nullptr, v, vertices, indices, count);
        return;
    }
    put(Op::Geometry);
    if (t) {
        put_texture(*t);
    } else {
        // Written by hand and not through put_texture, whose serial 0 would make the list equal to
        // none. The two values keep the layout that get_texture expects.
        put(static_cast<SDL_Texture*>(nullptr)), put(std::uint64_t{0});
    }
    // Both counts go ahead of the data, as play() must size its buffers before it reads the
    // vertices and indices.
    put(vertices), put(count);
    for (int k = 0; k < vertices; ++k) {
        put(v[k].position.x), put(v[k].position.y);
        PUT_COLOUR(v[k].color);
        put(v[k].tex_coord.x), put(v[k].tex_coord.y);
    }
    put_bytes(indices, sizeof(int) * static_cast<std::size_t>(count));
}

#undef PUT_RECT
#undef PUT_COLOUR

// Starts from whatever state the renderer is in and leaves it as the last calls set it: blend
// mode, colour, clip and texture mods are not restored. The textures are kept by address only, so
// they must still exist when the list is played.
void DrawList::play(SDL_Renderer* sdl) const {
    Reader r(bytes_);
    // Outside the loop so that their memory is reused from one call to the next.
    std::vector<SDL_FRect> rects;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    while (r.more()) {
        // A new op needs a case here that reads all its arguments; bytes left unread would be
        // taken for the next op code.
        switch (r.get<Op>()) {
            case Op::Blend: SDL_SetRenderDrawBlendMode(sdl, static_cast<SDL_BlendMode>(r.get<int>())); break;
            case Op::Colour: {
                const SDL_Color c = get_colour(r);
                SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
                break;
            }
            case Op::Clear: SDL_RenderClear(sdl); break;
            case Op::FillRect: {
                const SDL_Rect rect = get_rect(r);
                SDL_RenderFillRect(sdl, &rect);
                break;
            }
            case Op::FillRects: {
                rects.resize(static_cast<std::size_t>(r.get<int>()));
                for (SDL_FRect& f : rects) f = get_frect(r);
                SDL_RenderFillRectsF(sdl, rects.data(), static_cast<int>(rects.size()));
                break;
            }
            case Op::Clip: {
                const SDL_Rect rect = get_rect(r);
                SDL_RenderSetClipRect(sdl, &rect);
                break;
            }
            case Op::NoClip: SDL_RenderSetClipRect(sdl, nullptr); break;
            case Op::Mods: {
                SDL_Texture* t = get_texture(r);
                const SDL_Color c = get_colour(r);
                const bool blended = r.get<bool>();
                SDL_SetTextureColorMod(t, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(t, c.a);
                SDL_SetTextureBlendMode(t, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                break;
            }
            case Op::CopyF: {
                SDL_Texture* t = get_texture(r);
                const SDL_Rect src = get_rect(r);
                const SDL_FRect dst = get_frect(r);
                SDL_RenderCopyF(sdl, t, &src, &dst);
                break;
            }
            case Op::Copy: {
                SDL_Texture* t = get_texture(r);
                const SDL_Rect src = get_rect(r);
                const SDL_Rect dst = get_rect(r);
                SDL_RenderCopy(sdl, t, &src, &dst);
                break;
            }
            case Op::CopyEx: {
                SDL_Texture* t = get_texture(r);
                const SDL_Rect src = get_rect(r);
                const SDL_FRect dst = get_frect(r);
                const auto angle = r.get<double>();
                const auto flip = static_cast<SDL_RendererFlip>(r.get<int>());
                SDL_RenderCopyExF(sdl, t, &src, &dst, angle, nullptr, flip);
                break;
            }
            case Op::Geometry: {
                SDL_Texture* t = get_texture(r);
                const int vertices = r.get<int>(), count = r.get<int>();
                verts.resize(static_cast<std::size_t>(vertices));
                for (SDL_Vertex& v : verts) {
                    v.position.x = r.get<float>(), v.position.y = r.get<float>();
                    v.color = get_colour(r);
                    v.tex_coord.x = r.get<float>(), v.tex_coord.y = r.get<float>();
                }
                // The indices may start at an odd address in the stream, so they are copied into a
                // real int array before SDL gets them.
                const auto* idx = r.skip(sizeof(int) * static_cast<std::size_t>(count));
                indices.resize(static_cast<std::size_t>(count));
                std::memcpy(indices.data(), idx, sizeof(int) * indices.size());
                SDL_RenderGeometry(sdl, t, verts.data(), vertices, indices.data(), count);
                break;
            }
        }
    }
}

int DrawList::blend() const {
    // With a renderer the answer comes from SDL: a list made fresh for one draw has not seen the
    // mode set before it.
    if (!direct_) return last_blend_;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(direct_, &mode);
    return static_cast<int>(mode);
}

DrawList& draw_calls(RenderContext& ctx, DrawList& direct) {
    if (ctx.calls) return *ctx.calls;
    // The returned reference can be to `direct`, so the caller must keep that object for as long
    // as it draws. Its earlier contents and count are replaced.
    direct = DrawList(ctx.renderer);
    return direct;
}

}  // namespace eng
