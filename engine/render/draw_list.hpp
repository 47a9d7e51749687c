#pragma once
#include <cstdint>
#include <vector>

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

struct RenderContext;
struct Texture;

// Every SDL call of a picture goes through one of these. Made with a renderer, it makes each call
// at once (the window). Made without, it keeps them, so that a picture the same as the one before
// need not be drawn again (an offscreen canvas): two lists are equal when every call and its
// arguments are, and every texture is the same upload. A texture the cache did not number
// (serial 0) makes a list equal to none.
class DrawList {
public:
    explicit DrawList(SDL_Renderer* direct = nullptr) : direct_(direct) {}

    void clear();
    [[nodiscard]] bool empty() const { return bytes_.empty(); }
    [[nodiscard]] bool same_as(const DrawList& other) const {
        return comparable_ && other.comparable_ && bytes_ == other.bytes_;
    }
    // Makes every kept call, in order.
    void play(SDL_Renderer* renderer) const;

    void blend(int mode);
    [[nodiscard]] int blend() const;  // the draw blend mode last set
    void colour(SDL_Color c);
    void clear_all();
    void fill_rect(const SDL_Rect& r);
    void fill_rects(const SDL_FRect* rects, int count);
    void clip(const SDL_Rect* r);
    // A texture's tint and whether it blends over what is drawn (an opaque one drawn straight need not).
    void texture_mods(const Texture& t, SDL_Color c, bool blended = true);
    void copy(const Texture& t, const SDL_Rect& src, const SDL_FRect& dst);
    void copy(const Texture& t, const SDL_Rect& src, const SDL_Rect& dst);
    void copy_ex(const Texture& t, const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip);
    void geometry(const Texture* t, const SDL_Vertex* v, int vertices, const int* indices, int count);

    // Output pixels drawn with blending since the list was made or cleared, inside the clip: what
    // a GPU reads back and blends, the cost of overdraw. Triangles and turned copies count their
    // whole area.
    [[nodiscard]] double blended_pixels() const { return blended_pixels_; }

private:
    void count_blended(float x, float y, float w, float h);
    [[nodiscard]] bool blends(const Texture& t) const;
    enum class Op : std::uint8_t { Blend, Colour, Clear, FillRect, FillRects, Clip, NoClip, Mods, CopyF, Copy, CopyEx, Geometry };
    template <typename T>
    void put(const T& v);
    void put_bytes(const void* p, std::size_t n);
    void put_texture(const Texture& t);
    SDL_Renderer* direct_;
    std::vector<std::uint8_t> bytes_;
    bool comparable_ = true;
    int last_blend_ = 0;  // SDL_BLENDMODE_NONE
    double blended_pixels_ = 0;
    bool clipped_ = false;
    int clip_x0_ = 0, clip_y0_ = 0, clip_x1_ = 0, clip_y1_ = 0;
    const SDL_Texture* mods_of_ = nullptr;  // the texture the last mods were for, and whether it blends
    bool mods_blended_ = true;
};

// Where a draw's calls go: the context's list, else `direct`, pointed at the context's renderer.
DrawList& draw_calls(RenderContext& ctx, DrawList& direct);

}  // namespace eng
