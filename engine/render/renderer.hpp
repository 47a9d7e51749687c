#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/base/screen.hpp"
#include "engine/render/draw_list.hpp"

struct SDL_Renderer;

namespace eng {

class EngineCore;
class Renderable;
struct RenderContext;
class TextureCache;

struct RenderStats {
    int renderables = 0;  // shown renderables handed to draw last frame
    bool had_camera = false;
    // Pixels drawn with blending last frame, in screens of the picture (the 3:2 viewport).
    double blended_screens = 0;
};

// Draws one engine's picture into an SDL renderer: the letterbox bars dark, the picture in the
// main camera's background colour, then every enabled Renderable of a shown object by sorting
// order, then depth (larger z first), then scene order. It owns the texture cache for that
// renderer. It does not present.
class Renderer {
public:
    // With a null renderer it can only prefetch, until `attach` gives it one.
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // `viewport` is where the 3:2 picture goes in the renderer's output; the rest is bars.
    void draw(EngineCore& engine, const Viewport& viewport);
    // Sets the workers on the pictures the engine's next frame shows, as `draw` would, without
    // drawing: while the window opens, they are made.
    void prefetch(EngineCore& engine, const Viewport& viewport);
    void attach(SDL_Renderer* sdl);

    // Keeps each picture's calls and makes them only when they differ from the picture before's:
    // for a target whose pixels stay as they were between pictures (an offscreen canvas).
    void set_skip_repeats(bool skip) { skip_repeats_ = skip; }
    // Pictures actually drawn; a repeat that was skipped does not count.
    [[nodiscard]] std::uint64_t pictures_drawn() const { return pictures_drawn_; }

    TextureCache& textures() { return *textures_; }
    [[nodiscard]] const RenderStats& stats() const { return stats_; }

    static constexpr Color kLetterbox{0.07f, 0.07f, 0.11f, 1.0f};
    static constexpr Color kNoCamera{0.2f, 0.2f, 0.24f, 1.0f};

private:
    struct Item {
        Renderable* r;
        int order;
        float depth;
        int sequence;
    };
    void collect(EngineCore& engine);
    void prepare(EngineCore& engine, RenderContext& ctx);
    void begin(EngineCore& engine, const Viewport& viewport, RenderContext& ctx);
    SDL_Renderer* sdl_;
    std::unique_ptr<TextureCache> textures_;
    std::vector<Item> items_;  // reused every frame
    RenderStats stats_;
    std::uint64_t prepared_version_ = 0;  // the world's shape when its hidden pictures were asked for
    bool skip_repeats_ = false;
    DrawList calls_, last_calls_;  // this picture's and the one drawn before, while skipping repeats
    std::uint64_t pictures_drawn_ = 0;
};

}  // namespace eng
