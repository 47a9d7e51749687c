/*
 * Takes pictures of running scenes without a window and checks them both as saved PNG files and as
 * canvas pixels. A test loads a scene, steps the engine so that the objects are ready, renders or
 * saves, then compares chosen pixels with the colours the scene's layout predicts. With 80 pixels
 * per unit and the world origin at (600, 400), expected positions can be worked out by hand. One
 * test also counts drawn pictures to tell a repeated shot from a new one. The images stay in the
 * shots folder after the run.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_animation.hpp"
#include "engine/render/texture_cache.hpp"
#include "engine/scene/scene_manager.hpp"
#include "render_fixture.hpp"
#include "support/engine_fixture.hpp"

using testing_support::EngineTest;

namespace {

std::string shots_dir() {
    const auto dir = std::filesystem::path(PLAYGROUND_ASSETS_DIR).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Reads a pixel in whatever format the decoder chose. Just BytesPerPixel bytes are copied into a
// zeroed value, so a 24-bit picture is not read past its last pixel. The file's alpha is dropped
// and 1 returned.
eng::Color png_pixel(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 v = 0;
    SDL_memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

class ScreenshotTest : public EngineTest {};

TEST_F(ScreenshotTest, AShotIsThe1200x800PictureAsAPngWithoutADisplay) {
    // Compared with the state afterwards instead of with false, since something else in the
    // process may have started video already.
    const bool video_before = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    load_json(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "background": "#0000ff"}]},
      {"name": "Ground", "position": [0, -4], "components": [{"type": "Sprite", "sprite": "common/square", "color": "#00ff00",
                                                             "drawSize": [15, 2]}]}]})");
    step();
    const std::string path = shots_dir() + "/screenshot_basic.png";
    // A picture left by an earlier run must not be taken for this one.
    std::filesystem::remove(path);
    std::string error;
    ASSERT_TRUE(eng::save_screenshot(engine(), path, &error)) << error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO) != 0, video_before);  // no display was asked for

    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1200);
    EXPECT_EQ(png->h, 800);
    // The ground is 15 x 2 units centred at y = -4, so it spans the full width from pixel row 640
    // to 800. Row 100 is background and row 780 is ground.
    EXPECT_TRUE(render_test::near(png_pixel(png, 600, 100), render_test::kBlue));
    EXPECT_TRUE(render_test::near(png_pixel(png, 600, 780), render_test::kGreen));
    SDL_FreeSurface(png);

    EXPECT_FALSE(eng::save_screenshot(engine(), "/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

TEST_F(ScreenshotTest, TheDemoSceneShowsEveryKindOfSprite) {
    engine().scenes().load_now("Demo");
    eng::OffscreenCanvas canvas(1200, 800);
    step(3);
    canvas.render(engine());
    // Guards against a scene that loads mostly empty, where the sky checks below would still pass.
    EXPECT_GT(canvas.renderer().stats().renderables, 30);

    // World to pixel, as in the fixture: (-7.3, 4.8) lands on (16, 16), just inside the top left
    // corner.
    auto at = [&](float wx, float wy) { return canvas.pixel(static_cast<int>(600 + wx * 80), static_cast<int>(400 - wy * 80)); };
    struct Spot {
        const char* what;
        float x, y;
        eng::Color colour;
    };
    const eng::Color sky{0x5B / 255.f, 0xC0 / 255.f, 0xEB / 255.f, 1}, leaf{0x7B / 255.f, 0xD6 / 255.f, 0x5A / 255.f, 1},
        sun{1, 0xD2 / 255.f, 0x3F / 255.f, 1}, pink{1, 0x85 / 255.f, 0xC0 / 255.f, 1}, ocean{0x2E / 255.f, 0x86 / 255.f, 0xDE / 255.f, 1};
    const Spot spots[] = {
        {"sky in the top corner", -7.3f, 4.8f, sky},
        {"the ground", 0, -4.6f, leaf},
        {"the plain star's middle", -6.4f, 2.15f, sun},
        {"the tinted circle", -4.9f, 2.1f, pink},
        {"the stretched bar's far end", -1.3f, 0.2f, ocean},
        {"the clipped bar's fill", 2.0f, 0.2f, leaf},
        {"sky past the clipped bar's hidden part's end", 6.6f, 0.2f, sky},
    };
    // The tolerance of 0.1, about 25 of 255 levels, is wider than the default.
    for (const Spot& s : spots)
        EXPECT_TRUE(render_test::near(at(s.x, s.y), s.colour, 0.1f)) << s.what << ": " << render_test::describe(at(s.x, s.y));
    // The clipped part shows the dimmed back bar, not the fill.
    EXPECT_FALSE(render_test::near(at(5.5f, 0.2f), leaf, 0.1f));
    EXPECT_TRUE(obj("Blinker").get<eng::SpriteAnimation>().is_playing());

    std::string error;
    EXPECT_TRUE(canvas.save_png(shots_dir() + "/demo.png", &error)) << error;
    // rfind with position 0 matches only at the start of the line, so a line that mentions
    // "error:" further on does not fail the test.
    for (const auto& line : eng::log().lines()) EXPECT_EQ(line.rfind("error:", 0), std::string::npos) << line;
}

// A file that cannot be opened gives an empty string, and two of those would compare equal, so
// callers assert that both saves worked first.
std::string file_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A shot of an unchanged picture is the same file without drawing the picture again; any change
// to what the frame shows is drawn. Each case changes one thing, and a frame runs, between two
// shots.
TEST_F(ScreenshotTest, AShotRepeatsOnlyWhatIsUnchanged) {
    using Change = std::function<void(eng::OffscreenCanvas&)>;
    struct Case {
        const char* what;
        Change change;
        // Two separate questions: whether the renderer drew once more, and whether the two files
        // have equal bytes. Resetting the textures answers yes to both.
        bool drawn_again, same_picture;
        int x, y;         // a pixel that shows the change
        eng::Color want;  // there, after it
    };
    const eng::Color sky{0, 0, 1, 1}, grass{0, 1, 0, 1}, red{1, 0, 0, 1};
    // The probe pixel has to change with the case. Moving the ground to y = -6 puts its top edge
    // at row 800, just below the picture, so row 660 turns from grass to sky.
    const Case cases[] = {
        {"nothing", [](auto&) {}, false, true, 600, 780, grass},
        {"a tint", [&](auto&) { obj("Ground").get<eng::Sprite>().color = red; }, true, false, 600, 780, red},
        {"a move", [&](auto&) { obj("Ground").transform().set_local_position({0, -6, 0}); }, true, false, 600, 660, sky},
        {"an object hidden", [&](auto&) { obj("Ground").set_active(false); }, true, false, 600, 780, sky},
        {"the camera's background", [&](auto&) { obj("Cam").get<eng::Camera>().background = red; }, true,
         false, 600, 100, red},
        // New uploads may land where the old ones were: the picture is drawn again all the same.
        {"the textures made again", [](auto& canvas) { canvas.renderer().textures().reset(); }, true, true, 600, 780,
         grass},
    };
    const std::string dir = shots_dir();
    int k = 0;
    for (const Case& c : cases) {
        // The previous case's objects are destroyed and flushed before others with the same names
        // are loaded, so a change made there does not leak into this case.
        world().destroy_scene_objects();
        world().flush_destroyed();
        load_json(R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "background": "#0000ff"}]},
          {"name": "Ground", "position": [0, -4], "components": [{"type": "Sprite", "sprite": "common/square",
                                                                 "color": "#00ff00", "drawSize": [15, 2]}]}]})");
        step();
        // A new canvas per case starts with no earlier picture to repeat.
        eng::OffscreenCanvas canvas(1200, 800);
        canvas.render(engine());
        const std::string first = dir + "/repeat_" + std::to_string(k) + "_a.png";
        // The counter moves on here, after both names have used it, so the pair shares one number.
        const std::string second = dir + "/repeat_" + std::to_string(k++) + "_b.png";
        std::string error;
        ASSERT_TRUE(canvas.save_png(first, &error)) << error;
        // Read after the first save, so whatever that shot needed is already counted and the
        // difference belongs to the second shot.
        const auto drawn = canvas.renderer().pictures_drawn();

        c.change(canvas);
        // The step runs for the "nothing" case too, which shows that a passing frame alone does
        // not cause a new drawing.
        step();
        canvas.render(engine());
        ASSERT_TRUE(canvas.save_png(second, &error)) << error;

        EXPECT_EQ(canvas.renderer().pictures_drawn(), c.drawn_again ? drawn + 1 : drawn) << c.what;
        EXPECT_EQ(file_bytes(first) == file_bytes(second), c.same_picture) << c.what;
        SDL_Surface* png = IMG_Load(second.c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        // The file and the canvas are checked separately, since a stale file could sit beside a
        // correct canvas.
        EXPECT_TRUE(render_test::near(png_pixel(png, c.x, c.y), c.want)) << c.what << ": "
                                                                         << render_test::describe(png_pixel(png, c.x, c.y));
        EXPECT_TRUE(render_test::near(canvas.pixel(c.x, c.y), c.want)) << c.what;
        SDL_FreeSurface(png);
    }
}

// The next frame of a moving scene is a new picture, and the shot shows it.
TEST_F(ScreenshotTest, AShotAfterAStepShowsTheNewFrame) {
    load_json(R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "background": "#0000ff"}]},
      {"name": "Ball", "components": [{"type": "Sprite", "sprite": "common/square", "color": "#ff0000", "drawSize": [1, 1]}]}]})");
    step();
    const std::string path = shots_dir() + "/screenshot_step.png";
    std::string error;
    ASSERT_TRUE(eng::save_screenshot(engine(), path, &error)) << error;
    // The ball is 80 pixels wide, so it moves from columns 560..640 to 880..960. Checking column
    // 920 for red and column 600 for blue shows that it arrived and that its old place was
    // cleared. Both shots use one path, so the second must replace the first.
    obj("Ball").transform().set_local_position({4, 0, 0});
    step();
    ASSERT_TRUE(eng::save_screenshot(engine(), path, &error)) << error;
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_TRUE(render_test::near(png_pixel(png, 600 + 4 * 80, 400), render_test::kRed));
    EXPECT_TRUE(render_test::near(png_pixel(png, 600, 400), render_test::kBlue));
    SDL_FreeSurface(png);
}

}  // namespace
