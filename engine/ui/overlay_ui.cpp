/*
 * Gives overlays their press targets and their drawing, both laid out in picture fractions.
 * Drawing converts fractions to output pixels, while a target is a box collider set in the world
 * in front of the main camera, where a press on the same spot meets it. OverlayPanel ties these to
 * the frame: its first update has the subclass fill the slots, and every update has it place them
 * again. A target's Layer sets its distance from the camera, and so which of two overlapping
 * targets is nearer.
 */
#include "engine/ui/overlay_ui.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/draw_quad.hpp"
#include "engine/render/renderable.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng::ui {
namespace {

PixelRect pixels(const RenderContext& ctx, const ScreenRect& r) {
    const Vec2 a = to_pixels(ctx.viewport, {r.x0, r.y0});
    const Vec2 b = to_pixels(ctx.viewport, {r.x1, r.y1});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Distance in front of the camera of each layer's boxes; all far nearer than any scene object.
float layer_distance(Layer layer) { return 0.001f * (1.0f + static_cast<float>(layer)); }
// Half the 0.001 step between layers, so boxes of neighbouring layers never touch: GateButtons
// spans 0.001 to 0.0015 and GateBlocker starts at 0.002.
constexpr float kLayerDepth = 0.0005f;

}  // namespace

// The press is taken first, so it is used up even when on_press is empty or does nothing.
void TapTarget::on_pointer_down() {
    input().take_press();
    if (on_press) on_press();
}

Vec2 to_pixels(const Viewport& vp, Vec2 f) { return {vp.x + f.x * vp.width, vp.y + f.y * vp.height}; }

Vec3 to_world(Vec2 fraction) {
    const Camera* cam = Camera::main();
    if (!cam) return {};
    return cam->screen_to_world(to_pixels(engine().screen().viewport, fraction));
}

// The object is switched off before it gets its collider, so it stays hidden until
// place_tap_target first shows it.
ObjectId make_tap_target(GameObject& parent, const std::string& name, std::function<void()> on_press) {
    GameObject& obj = parent.world().create(name, &parent);
    obj.set_active(false);
    obj.add<BoxCollider>();
    obj.add<TapTarget>().on_press = std::move(on_press);
    return obj.id();
}

void place_tap_target(ObjectId target, bool shown, const ScreenRect& rect, Layer layer) {
    GameObject* obj = world().get(target);
    if (!obj) return;
    const Camera* cam = shown ? Camera::main() : nullptr;  // most panels are hidden most frames
    // Without a main camera there is nowhere to put the collider, so the target hides even when
    // asked to show.
    shown = shown && cam;
    if (obj->active_self() != shown) obj->set_active(shown);
    if (!shown) return;
    // Only x and y of these corners are used; the depth comes from the camera and the layer.
    const Vec3 a = to_world({rect.x0, rect.y0});
    const Vec3 b = to_world({rect.x1, rect.y1});
    const float z = cam->transform().position().z + layer_distance(layer);
    obj->transform().set_position({(a.x + b.x) / 2, (a.y + b.y) / 2, z + kLayerDepth / 2});
    obj->transform().set_euler({0, 0, 0});
    // The object's scale is divided out so the box keeps its world size: a rect 3 units wide under
    // a scale of 2 gets size 1.5. A zero scale counts as 1 to avoid dividing by zero.
    const Vec3 s = obj->transform().lossy_scale();
    if (auto* box = obj->try_get<BoxCollider>()) {
        box->center = {0, 0, 0};
        box->size = {std::abs(b.x - a.x) / (s.x != 0 ? s.x : 1), std::abs(b.y - a.y) / (s.y != 0 ? s.y : 1),
                     kLayerDepth / (s.z != 0 ? s.z : 1)};
    }
}

OverlayPanel::OverlayPanel(Stack stack, std::size_t targets) : targets_(targets) {
    // Gate is 1,000,002 and RatePopup 1,000,001, so the gate sorts above the prompt.
    sorting_order = static_cast<int>(stack);
}

void OverlayPanel::update() {
    if (!made_) {
        // Set before the call, so make_targets is not run again even if it throws.
        made_ = true;
        make_targets();
    }
    place_targets();
}

void OverlayPanel::make_target(std::size_t slot, const std::string& name, std::function<void()> on_press) {
    // at() throws std::out_of_range for a slot beyond the count given to the constructor.
    targets_.at(slot) = make_tap_target(game_object(), name, std::move(on_press));
}

void OverlayPanel::place_target(std::size_t slot, bool shown, const ScreenRect& rect, Layer layer) const {
    place_tap_target(targets_.at(slot), shown, rect, layer);
}

void fill(RenderContext& ctx, const ScreenRect& rect, Color c) {
    const PixelRect r = pixels(ctx, rect);
    fill_pixel_rects(ctx, &r, 1, c);
}

void frame(RenderContext& ctx, const ScreenRect& rect, Color c, float t) {
    const PixelRect r = pixels(ctx, rect);
    // The bars lie inside the rect and overlap at the corners, which does not show with an opaque
    // colour.
    const PixelRect sides[4] = {{r.x, r.y, r.w, t}, {r.x, r.y + r.h - t, r.w, t}, {r.x, r.y, t, r.h},
                                {r.x + r.w - t, r.y, t, r.h}};
    fill_pixel_rects(ctx, sides, 4, c);
}

namespace {

// One star as a fan of ten triangles from its centre (output pixels, y down, point up).
void fill_star(RenderContext& ctx, Vec2 c, float outer, float inner, Color col) {
    constexpr int kPoints = 5;
    constexpr float kPi = 3.14159265f;
    Vec2 rim[2 * kPoints];
    for (int k = 0; k < 2 * kPoints; ++k) {
        const float r = k % 2 == 0 ? outer : inner;
        // Starts at -90 degrees, which is up because y runs down, and steps by 36: k = 0 is the
        // top point, k = 1 an inner corner at -54 degrees.
        const float a = -kPi / 2 + static_cast<float>(k) * kPi / kPoints;
        rim[k] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    fill_pixel_fan(ctx, c, rim, 2 * kPoints, col);
}

}  // namespace

void star(RenderContext& ctx, Vec2 centre, float radius, Color fill, Color outline, float outline_px) {
    if (!ctx.renderer) return;
    const Vec2 c = to_pixels(ctx.viewport, centre);
    // Height scales both axes, so the star stays regular: radius 0.03375 in a viewport 800 high
    // gives 27 pixels.
    const float outer = radius * ctx.viewport.height;
    constexpr float kInner = 0.45f;  // inner corners, as a share of the points' radius
    // The outline is a bigger star behind; its points reach out further than its inner corners.
    fill_star(ctx, c, outer + outline_px * 1.6f, outer * kInner + outline_px, outline);
    fill_star(ctx, c, outer, outer * kInner, fill);
}

void label(RenderContext& ctx, const std::string& text, Vec2 centre, float height, Color color) {
    if (!ctx.textures || text.empty()) return;
    // A height of 0.07 in a viewport 800 high asks for 56 pixels. The clamp keeps the size usable
    // in very small or very large viewports.
    const int px = std::clamp(static_cast<int>(std::lround(height * ctx.viewport.height)), 6, 256);
    const Texture* tex = ctx.textures->text(text, px, TextAlign::Center);
    if (!tex) return;
    const Vec2 c = to_pixels(ctx.viewport, centre);
    const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    // The quad takes the texture's own size, so long text is neither wrapped nor shrunk to fit a
    // panel.
    const ScreenQuad quad{{c.x - w / 2, c.y - h / 2}, {w, 0}, {0, h}};
    draw_texture_quad(ctx, *tex, TextureRect{}, quad, color);
}

}  // namespace eng::ui
