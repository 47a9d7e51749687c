/*
 * Renders small scenes offscreen and reads single pixels to check where sprites land, what covers
 * what and which colour results. A test places sprites with the fixture, changes their fields or
 * transforms, calls render and compares points a little inside and outside the expected edges. The
 * usual picture is 1200 x 800 at 80 pixels per unit with the origin in its middle; the letterbox
 * tests make canvases of other shapes and read raw pixels. A change made after a render shows in
 * the next one.
 */
#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "render_level_fixture.hpp"

using render_test::kBlack;
using render_test::kBlue;
using render_test::kGreen;
using render_test::kRed;
using render_test::kWhite;
using render_test::RenderLevelTest;

namespace {

class SpriteRenderTest : public RenderLevelTest {
protected:
    void SetUp() override {
        RenderLevelTest::SetUp();
        start_scene();
    }
};

TEST_F(SpriteRenderTest, TintFillsTheNaturalSizeAroundThePivot) {
    // 100 px of SVG make one unit: the square covers -0.5..0.5 around its position.
    sprite("S", "t/white", {2, 1, 0}, kGreen);
    render();
    EXPECT_COLOUR_AT(2.0f, 1.0f, kGreen);
    // 0.05 inside the corner at (1.5, 0.5), which is four pixels; the black points lie 0.1
    // outside, so no check depends on a blended edge pixel.
    EXPECT_COLOUR_AT(1.55f, 0.55f, kGreen);
    EXPECT_COLOUR_AT(2.45f, 1.45f, kGreen);
    EXPECT_COLOUR_AT(1.4f, 1.0f, kBlack);
    EXPECT_COLOUR_AT(2.6f, 1.0f, kBlack);
    EXPECT_COLOUR_AT(2.0f, 1.6f, kBlack);
    keep_picture("sprite_tint");
}

// Sorting order decides first, then z, then the place in the scene. In the first row A has order 2
// and z 5, B order 1 and z -5: the order wins and red shows although B is nearer.
TEST_F(SpriteRenderTest, DrawOrderThenDepthThenSceneOrder) {
    struct Case {
        const char* what;
        int order_a;
        float z_a;
        int order_b;
        float z_b;
        // The colour expected at the origin, where both squares cover the same area.
        eng::Color top;
    };
    // A is red and comes first in the scene, B is blue.
    const Case cases[] = {
        {"higher order on top, whatever the depth", 2, 5.0f, 1, -5.0f, kRed},
        {"same order: nearer (smaller z) on top", 0, -1.0f, 0, 1.0f, kRed},
        {"same order: farther drawn first", 0, 3.0f, 0, 2.0f, kBlue},
        {"all equal: later in the scene on top", 0, 0.0f, 0, 0.0f, kBlue},
        {"negative orders sort too", -3, 0.0f, -4, 0.0f, kRed},
    };
    for (const Case& c : cases) {
        // Begun anew for each row, because squares of the row before would lie over the same
        // point.
        start_scene();
        sprite("A", "t/white", {0, 0, c.z_a}, kRed).sorting_order = c.order_a;
        sprite("B", "t/white", {0, 0, c.z_b}, kBlue).sorting_order = c.order_b;
        render();
        // Spelled out with near so that the failure can name the row.
        EXPECT_TRUE(render_test::near(at(0, 0), c.top)) << c.what << ": got " << render_test::describe(at(0, 0));
    }
}

TEST_F(SpriteRenderTest, AlphaBlendsOverWhatIsBelow) {
    sprite("Under", "t/white", {}, kBlue);
    // Over spans x 0 to 1 and Under -0.5 to 0.5, so 0.2 sees both, 0.8 sees Over alone and -0.3
    // Under alone. Half red over blue is (0.5, 0, 0.5).
    sprite("Over", "t/white", {0.5f, 0, 0}, {1, 0, 0, 0.5f}).sorting_order = 1;
    render();
    EXPECT_COLOUR_AT(0.2f, 0.0f, (eng::Color{0.5f, 0, 0.5f, 1}));  // over blue
    EXPECT_COLOUR_AT(0.8f, 0.0f, (eng::Color{0.5f, 0, 0, 1}));     // over the black background
    EXPECT_COLOUR_AT(-0.3f, 0.0f, kBlue);
}

TEST_F(SpriteRenderTest, DrawSizeStretchesAndAZeroAxisKeepsTheNaturalSize) {
    // Bar covers x -3 to 3 and y 1.75 to 2.25. Tall's zero width falls back to the natural 1 while
    // its height is stretched to 2, from y -3 to -1.
    sprite("Bar", "t/white", {0, 2, 0}, kRed).draw_size = {6, 0.5f};
    sprite("Tall", "t/white", {0, -2, 0}, kGreen).draw_size = {0, 2};
    render();
    EXPECT_COLOUR_AT(-2.9f, 2.0f, kRed);
    EXPECT_COLOUR_AT(2.9f, 2.0f, kRed);
    EXPECT_COLOUR_AT(3.1f, 2.0f, kBlack);
    EXPECT_COLOUR_AT(0.0f, 2.2f, kRed);
    EXPECT_COLOUR_AT(0.0f, 2.3f, kBlack);
    EXPECT_COLOUR_AT(0.45f, -1.05f, kGreen);  // natural width 1, drawn height 2
    EXPECT_COLOUR_AT(0.55f, -2.0f, kBlack);
    EXPECT_COLOUR_AT(0.0f, -2.95f, kGreen);
    EXPECT_COLOUR_AT(0.0f, -3.05f, kBlack);
    // local_size gives the stretched size, not the file's 1 x 1.
    EXPECT_EQ(obj("Bar").get<eng::Sprite>().local_size(), (eng::Vec2{6, 0.5f}));
}

TEST_F(SpriteRenderTest, ClipRectShowsOnlyItsPartInPlace) {
    struct Case {
        // Left, bottom, right and top as fractions of the sprite. With a width of 4, a right edge
        // of 0.25 ends the bar at x -2 + 1 = -1, so -1.1 is red and -0.9 black. Values outside 0
        // to 1 add nothing beyond the sprite, and a zero width draws nothing.
        std::vector<float> clip;
        std::vector<eng::Vec2> shown, hidden;
    };
    // A 4 x 2 sprite at the origin: x -2..2, y -1..1.
    const Case cases[] = {
        {{0, 0, 0.25f, 1}, {{-1.9f, 0}, {-1.1f, 0.9f}}, {{-0.9f, 0}, {1.5f, 0}}},  // a bar filled to a quarter
        {{0, 0, 1, 1}, {{-1.9f, 0}, {1.9f, 0}}, {{2.1f, 0}}},
        {{0.5f, 0.5f, 1, 1}, {{0.1f, 0.1f}, {1.9f, 0.9f}}, {{-0.1f, 0.5f}, {1.0f, -0.1f}}},  // top right
        {{0, 0, 0, 1}, {}, {{-1.9f, 0}, {0, 0}}},                                          // empty bar
        {{-1, -1, 2, 2}, {{-1.9f, -0.9f}, {1.9f, 0.9f}}, {{2.1f, 0}}},                     // limited to the sprite
    };
    for (const Case& c : cases) {
        start_scene();
        eng::Sprite& bar = sprite("Bar", "t/white", {}, kRed);
        bar.draw_size = {4, 2};
        bar.clip_rect = c.clip;
        // Rows have no name, so the clip itself identifies the failing one.
        const std::string clip = ::testing::PrintToString(c.clip);
        render();
        for (eng::Vec2 p : c.shown) EXPECT_TRUE(render_test::near(at(p.x, p.y), kRed)) << clip << " at " << p.x << "," << p.y;
        for (eng::Vec2 p : c.hidden)
            EXPECT_TRUE(render_test::near(at(p.x, p.y), kBlack)) << clip << " at " << p.x << "," << p.y;
    }
    // The loading bar's call: x, y, width, height.
    auto& bar = obj("Bar").get<eng::Sprite>();
    // Bar is the last row's sprite, still 4 x 2, and the call replaces its clip. Half the width
    // from the left ends at x 0.
    bar.set_visible_region(0, 0, 0.5f, 1);
    render();
    EXPECT_COLOUR_AT(-0.1f, 0.0f, kRed);
    EXPECT_COLOUR_AT(0.1f, 0.0f, kBlack);
}

TEST_F(SpriteRenderTest, RotationTurnsAboutThePivot) {
    eng::Sprite& up = sprite("Up", "t/white", {-3, 0, 0}, kRed);
    up.draw_size = {4, 0.4f};
    // A 4 x 0.4 strip turned by 90 degrees stands from y -2 to 2 about x -3. The black points 1.5
    // to each side would be red had it stayed flat.
    up.game_object().transform().set_local_euler({0, 0, 90});
    eng::Sprite& slant = sprite("Slant", "t/white", {3, 0, 0}, kGreen);
    slant.draw_size = {4, 0.4f};
    // (4.2, 1.2) is 1.2 along both axes from the pivot, so about 1.7 along the strip, whose half
    // length is 2. (4.2, -1.2) lies on the other diagonal and would be green after a clockwise
    // turn.
    slant.game_object().transform().set_local_euler({0, 0, 45});
    render();
    EXPECT_COLOUR_AT(-3.0f, 1.8f, kRed);
    EXPECT_COLOUR_AT(-3.0f, -1.8f, kRed);
    EXPECT_COLOUR_AT(-4.5f, 0.0f, kBlack);
    EXPECT_COLOUR_AT(-1.5f, 0.0f, kBlack);
    EXPECT_COLOUR_AT(4.2f, 1.2f, kGreen);  // along the 45 degree line, counter-clockwise
    EXPECT_COLOUR_AT(1.8f, -1.2f, kGreen);
    EXPECT_COLOUR_AT(4.2f, -1.2f, kBlack);
    keep_picture("sprite_rotation");
}

// Negative x scale, flipX and a 180 degree turn about y each swap left and right; scale and flip
// together swap twice and cancel. A negative y scale alone shows no change because the halves are
// uniform from top to bottom.
TEST_F(SpriteRenderTest, NegativeScaleYTurnAndFlipMirror) {
    struct Case {
        const char* what;
        eng::Vec3 scale, rotation;
        bool flip;
        eng::Color left;
    };
    const Case cases[] = {
        {"as drawn", {1, 1, 1}, {}, false, kRed},
        {"negative x scale", {-1, 1, 1}, {}, false, kBlue},
        {"flipX", {1, 1, 1}, {}, true, kBlue},
        {"negative scale and flipX cancel", {-1, 1, 1}, {}, true, kRed},
        {"a y turn of 180", {1, 1, 1}, {0, 180, 0}, false, kBlue},
        {"both axes negative is a half turn", {-1, -1, 1}, {}, false, kBlue},
        {"negative y only keeps left and right", {1, -1, 1}, {}, false, kRed},
    };
    for (const Case& c : cases) {
        start_scene();
        eng::Sprite& h = sprite("H", "t/halves");
        h.flip_x = c.flip;
        h.game_object().transform().set_local_scale(c.scale);
        h.game_object().transform().set_local_euler(c.rotation);
        render();
        // Checking the other side as well catches a sprite that shows one half stretched over
        // both.
        const eng::Color right = c.left == kRed ? kBlue : kRed;
        EXPECT_TRUE(render_test::near(at(-0.3f, 0), c.left)) << c.what << ": left is " << render_test::describe(at(-0.3f, 0));
        EXPECT_TRUE(render_test::near(at(0.3f, 0), right)) << c.what << ": right is " << render_test::describe(at(0.3f, 0));
    }
}

TEST_F(SpriteRenderTest, ChildrenFollowTheirParentsTurnAndScale) {
    eng::GameObject& arm = make("Arm");
    arm.transform().set_local_position({1, 0, 0});
    arm.transform().set_local_euler({0, 0, 90});
    arm.transform().set_local_scale({2, 2, 1});
    sprite("Hand", "t/white", {1, 0, 0}, kRed, &arm);
    render();
    // The child's local (1, 0) turns to (0, 2) from the parent: at world (1, 2), 2 units wide.
    EXPECT_COLOUR_AT(1.0f, 2.0f, kRed);
    // Hand covers x 0 to 2 and y 1 to 3, so this is just inside its top left corner. At the arm's
    // own place, (1, 0), nothing is drawn.
    EXPECT_COLOUR_AT(0.1f, 2.9f, kRed);
    EXPECT_COLOUR_AT(1.0f, 3.1f, kBlack);
    EXPECT_COLOUR_AT(1.0f, 0.0f, kBlack);
}

TEST_F(SpriteRenderTest, OnlyShownEnabledVisibleSpritesDraw) {
    sprite("Hidden", "t/white", {-4, 0, 0}).game_object().set_active(false);
    eng::GameObject& parent = make("Parent");
    sprite("Child", "t/white", {-2, 0, 0}, kWhite, &parent);
    parent.set_active(false);
    sprite("Disabled", "t/white").set_enabled(false);
    // Alpha 0 leaves no trace in the picture, yet the sprite is still handed to the renderer and
    // is one of the two counted below.
    sprite("Clear", "t/white", {2, 0, 0}, {1, 1, 1, 0});
    sprite("Shown", "t/white", {4, 0, 0});
    render();
    // x 0 stands for Disabled, which was given no position of its own.
    for (float x : {-4.0f, -2.0f, 0.0f, 2.0f}) EXPECT_TRUE(render_test::near(at(x, 0), kBlack)) << "at x " << x;
    EXPECT_COLOUR_AT(4.0f, 0.0f, render_test::kWhite);
    EXPECT_EQ(canvas().renderer().stats().renderables, 2);  // the disabled one and the hidden two are not handed over

    // The parent alone was switched off, so turning it on brings the child back without touching
    // the child.
    obj("Parent").set_active(true);
    render();
    EXPECT_COLOUR_AT(-2.0f, 0.0f, render_test::kWhite);
}

TEST_F(SpriteRenderTest, LetterboxBarsAreDarkAndThePictureKeepsItsShape) {
    sprite("S", "t/white", {}, kRed);
    // Blue sets the picture's background apart from both the bars and the red sprite.
    obj("Cam").get<eng::Camera>().background = {0, 0, 1, 1};
    eng::OffscreenCanvas wide(1500, 800);  // a 3:2 picture of 1200 x 800 with 150 px bars
    wide.render(engine());
    const eng::Color bar = eng::Renderer::kLetterbox;
    // The picture fills columns 150 to 1349: 50 and 1450 are in the bars, 160 is just inside.
    EXPECT_TRUE(render_test::near(wide.pixel(50, 400), bar)) << render_test::describe(wide.pixel(50, 400));
    EXPECT_TRUE(render_test::near(wide.pixel(1450, 10), bar));
    EXPECT_TRUE(render_test::near(wide.pixel(160, 10), kBlue));
    EXPECT_TRUE(render_test::near(wide.pixel(750, 400), kRed));
    // The square reaches half a unit, 40 pixels, from the middle: 36 is inside and 44 outside.
    EXPECT_TRUE(render_test::near(wide.pixel(750 + 36, 400), kRed));  // still 80 px per unit
    EXPECT_TRUE(render_test::near(wide.pixel(750 + 44, 400), kBlue));

    // At 3:2 a picture 600 wide is 400 high and takes rows 200 to 599. The scale halves with it,
    // so the square now reaches 20 pixels from the middle.
    eng::OffscreenCanvas tall(600, 800);  // 600 x 400 in the middle
    tall.render(engine());
    EXPECT_TRUE(render_test::near(tall.pixel(300, 100), bar));
    EXPECT_TRUE(render_test::near(tall.pixel(300, 210), kBlue));
    EXPECT_TRUE(render_test::near(tall.pixel(300 + 18, 400), kRed));  // 40 px per unit
    EXPECT_TRUE(render_test::near(tall.pixel(300 + 22, 400), kBlue));
}

// Where the bars' edge falls inside a pixel, the picture takes the pixels whose middles are in
// it, as a fill over the whole picture (a dimmed ad's backdrop) does: no row of the scene shows
// beside such a fill, nor does the fill spill into a bar.
TEST_F(SpriteRenderTest, APictureEdgeInsideAPixelTakesThePixelsAFillOverThePictureTakes) {
    obj("Cam").get<eng::Camera>().background = {0, 0, 1, 1};
    struct Case {
        int width, height;
        // Both rows belong to the picture. 1600 / 1.5 is 1066.7 high, leaving 66.7 above: row 66
        // has its middle at 66.5 and stays bar, row 67 at 67.5 is picture. At 2000 x 1500 the edge
        // is at 83.3, so row 83, with its middle at 83.5, is already picture. The two sizes thus
        // try an edge on either side of a pixel's middle.
        int first_row, last_row;  // of the picture
    };
    // 1600 x 1200: the picture spans rows 66.7 to 1133.3; 2000 x 1500: 83.3 to 1416.7.
    for (const Case& c : {Case{1600, 1200, 67, 1132}, Case{2000, 1500, 83, 1416}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        eng::OffscreenCanvas canvas(c.width, c.height);
        canvas.render(engine());
        const int x = c.width / 2;
        const eng::Color bar = eng::Renderer::kLetterbox;
        // The last bar row and the first picture row at the top, then the same pair at the bottom,
        // so an edge one row off in either direction fails.
        for (const auto& [row, colour] : {std::pair{c.first_row - 1, bar}, std::pair{c.first_row, kBlue},
                                          std::pair{c.last_row, kBlue}, std::pair{c.last_row + 1, bar}})
            EXPECT_TRUE(render_test::near(canvas.pixel(x, row), colour)) << "row " << row << ": " << render_test::describe(canvas.pixel(x, row));
    }
}

TEST_F(SpriteRenderTest, CollectionIdsSwapThePicture) {
    write_sprite("t/up", render_test::flat_svg("#ff0000"));
    write_sprite("t/down", render_test::flat_svg("#0000ff"));
    // An id is the index in this list; a name that is not in it gives -1.
    sprite("Button", "t/up").collection = {"t/up", "t/down", "t/white"};
    auto& s = obj("Button").get<eng::Sprite>();
    EXPECT_EQ(s.sprite_id_by_name("t/down"), 1);
    EXPECT_EQ(s.sprite_id_by_name("t/white"), 2);
    EXPECT_EQ(s.sprite_id_by_name("t/missing"), -1);
    EXPECT_EQ(s.sprite_id_by_name(""), -1);
    EXPECT_EQ(s.sprite_id(), 0);
    render();
    EXPECT_COLOUR_AT(0.0f, 0.0f, kRed);

    // Setting the id changes the sprite's name to the one at that index, and the next render shows
    // it.
    s.set_sprite_id(1);
    render();
    EXPECT_COLOUR_AT(0.0f, 0.0f, kBlue);
    EXPECT_EQ(s.sprite_id(), 1);

    // Ids 0 to 2 exist here. One outside them leaves the current picture in place and is logged.
    s.set_sprite_id(7);
    EXPECT_EQ(s.sprite_name(), "t/down");
    EXPECT_TRUE(eng::log().contains("sprite id 7 is not in its collection"));
}

TEST_F(SpriteRenderTest, ANoCameraPictureAndAMissingSpriteDoNotStopTheFrame) {
    // The scene from SetUp has a camera, so it is unloaded to get a frame without one.
    engine().unload_scene();  // no camera at all
    sprite("S", "t/nowhere");
    render();
    EXPECT_FALSE(canvas().renderer().stats().had_camera);
    EXPECT_TRUE(render_test::near(canvas().pixel(600, 400), eng::Renderer::kNoCamera));
    make_camera();  // the sprite that is not there stays
    sprite("T", "t/white", {}, kGreen);
    render();
    // Rendered a second time so that a message logged on every frame would push the count below
    // past 1.
    render();
    EXPECT_COLOUR_AT(0.0f, 0.0f, kGreen);
    int misses = 0;
    for (const auto& line : eng::log().lines()) misses += line.find("\"t/nowhere\" not found") != std::string::npos;
    EXPECT_EQ(misses, 1);  // told once, not every frame
}

}  // namespace
