#pragma once
#include <memory>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace eng {
class Material;
}

namespace game {

// Backgrounds that move without end. The two clock-driven ones read the game clock, not their
// own start, so every scroller of one speed is in step wherever and whenever it began.

// Slides the "_MainTex" offset of its MeshRenderer's shared material: `speed` texture widths a
// second, x = (game time x speed) wrapped into 0..1, written (not added) every frame. Everything
// sharing the material scrolls with it; disabling the component puts the old offset back. At
// start it also brings the scene's "collision" and "partical1" effects to the front and plays them.
class bgScrollling : public eng::Component {
public:
    float speed = 0;
    eng::Vec2 savedOffset{};

    void start() override;
    void update() override;
    void on_disable() override;
    static void reflect_class();

    // The offset shown at game time `t`: t x speed wrapped into 0 up to (not including) 1.
    [[nodiscard]] static float offset_at(double t, float speed);

private:
    // Held so the offset can be restored after the renderer itself has gone (scene teardown).
    std::shared_ptr<eng::Material> material_;
};

// Moves its object steadily along its own axes: (speed.x x direction.x, speed.y x direction.y)
// a second. The defaults take it 3 units a second to its left.
class ScrollScript : public eng::Component {
public:
    eng::Vec2 speed{3, 0};
    eng::Vec2 direction{-1, 0};

    void update() override;
    static void reflect_class();
};

// Moves its object left by d = (game time x scrollSpeed) wrapped into 0..tileSizeZ from where
// it started, so a background made of repeating tiles jumps back by one tile and seems endless.
// A tile size that is not positive has no wrap: the scroller says so once and stays put.
class Done_BGScroller : public eng::Component {
public:
    float scrollSpeed = 0;
    float tileSizeZ = 0;
    eng::Vec3 startPosition{};

    void start() override;
    void update() override;
    static void reflect_class();

    // d at game time `t`: t x speed wrapped into 0 up to (not including) tile; tile must be positive.
    [[nodiscard]] static float distance_at(double t, float speed, float tile);

private:
    bool refused_ = false;
};

}  // namespace game
