#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/ids.hpp"
#include "engine/base/math.hpp"
#include "engine/base/screen.hpp"
#include "engine/core/component.hpp"
#include "engine/render/renderable.hpp"

namespace eng {

class GameObject;

namespace ui {

// A rectangle in fractions of the 3:2 picture, y down: (0, 0) is its top-left corner. Overlays
// are laid out this way so they cover the same part of the screen whatever the camera does.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    [[nodiscard]] Vec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    [[nodiscard]] ScreenRect inset(float dx, float dy) const { return {x0 + dx, y0 + dy, x1 - dx, y1 - dy}; }
};

// Output pixels of a picture fraction (what a test or the driver presses to hit a button).
[[nodiscard]] Vec2 to_pixels(const Viewport& viewport, Vec2 fraction);
// World point of a picture fraction through the main camera; the origin when there is none.
[[nodiscard]] Vec3 to_world(Vec2 fraction);

// Receives the press of its object's collider. Overlay buttons are made of these.
class TapTarget : public Component {
public:
    std::function<void()> on_press;
    void on_pointer_down() override;  // takes the press: it goes no further this frame
};

// Overlay press layers, nearest first: a panel's buttons must beat the blocker under them, and
// every overlay must beat the game (whose colliders sit well in front of the camera).
enum class Layer { GateButtons, GateBlocker, PopupButtons, PopupBlocker, AdButtons, AdBlocker };
// Overlay sorting orders, above anything the game draws and stacked as the press layers are.
enum class Stack { Ads = 1'000'000, RatePopup, Gate };

// A hidden child of `parent` with a box collider and a TapTarget calling `on_press`.
ObjectId make_tap_target(GameObject& parent, const std::string& name, std::function<void()> on_press);
// Shows or hides the target; a shown one has its collider over `rect`, just in front of the
// main camera at its layer's distance.
void place_tap_target(ObjectId target, bool shown, const ScreenRect& rect, Layer layer);

// A panel drawn over the game whose buttons are tap targets under its object. The targets are
// made on its first update, when the object is in its world, and placed every frame after, so a
// press lands where the panel is drawn and nowhere once it hides.
class OverlayPanel : public Renderable {
public:
    void update() final;

protected:
    OverlayPanel(Stack stack, std::size_t targets);
    // Fills the slots with make_target; runs once.
    virtual void make_targets() = 0;
    // Shows or hides each target for this frame with place_target.
    virtual void place_targets() = 0;
    void make_target(std::size_t slot, const std::string& name, std::function<void()> on_press);
    void place_target(std::size_t slot, bool shown, const ScreenRect& rect, Layer layer) const;

private:
    std::vector<ObjectId> targets_;
    bool made_ = false;
};

// The colours the overlays share, so their panels read as one family: red closes, green goes
// ahead, and the game is dimmed under the same dark blue, each overlay to its own depth.
inline constexpr Color kInk{0.13f, 0.13f, 0.18f, 1.0f};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kRed{0.9f, 0.25f, 0.25f, 1.0f};
inline constexpr Color kGreen{0.35f, 0.75f, 0.4f, 1.0f};
[[nodiscard]] constexpr Color shade(float alpha) { return {0.05f, 0.05f, 0.1f, alpha}; }

// Drawing in picture fractions; colours are straight alpha.
void fill(RenderContext& ctx, const ScreenRect& rect, Color color);
void frame(RenderContext& ctx, const ScreenRect& rect, Color color, float thickness_px);
// A five-pointed star, point up, centred at a point, `radius` a fraction of the picture's height,
// with an outline `outline_px` wide.
void star(RenderContext& ctx, Vec2 centre, float radius, Color fill, Color outline, float outline_px);
// Text centred at a point, `height` a fraction of the picture's height. Needs the texture cache.
void label(RenderContext& ctx, const std::string& text, Vec2 centre, float height, Color color);

}  // namespace ui
}  // namespace eng
