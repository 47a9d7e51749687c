#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/backend/sdl/window.hpp"
#include "engine/backend/sdl/x11_placement.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "../../render/render_fixture.hpp"
#include "support/engine_fixture.hpp"

using testing_support::EngineTest;

namespace {

// Sets environment variables for one scope and puts the old values back.
class EnvGuard {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool display_available() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen")) return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

class WindowTest : public EngineTest {};

TEST_F(WindowTest, WithoutADisplayOpenFailsAndSuggestsHeadless) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "SDL video is already running in this process";
    struct Case {
        const char* what;
        const char* driver;
        const char* display;
    };
    const Case cases[] = {
        {"nothing says where a display is", nullptr, nullptr},
        {"the display named is not there", "x11", ":9731"},
    };
    for (const Case& c : cases) {
        EnvGuard env;
        env.set("SDL_VIDEODRIVER", c.driver);
        env.set("DISPLAY", c.display);
        env.set("WAYLAND_DISPLAY", nullptr);
        std::string error;
        auto window = eng::Window::open({}, error);
        EXPECT_EQ(window, nullptr) << c.what;
        EXPECT_NE(error.find("--headless"), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << c.what << ": something was left running";
    }
}

TEST_F(WindowTest, OpensRendersTheDemoSceneAndPresents) {
    if (!display_available()) GTEST_SKIP() << "no display; run under xvfb-run -s '-screen 0 1200x800x24'";
    eng::WindowOptions options;
    options.vsync = false;
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL driver leaks when it is unloaded; under the sanitizers check the window on SDL's
    // own renderer, which goes through the same Window code.
    options.software = true;
#endif
    std::string error;
    auto window = eng::Window::open(options, error);
    if (!window) GTEST_SKIP() << "the display did not take a window: " << error;

    engine().scenes().load_now("Demo");
    // Another test's window on this display may take the focus, which pauses the game: here it does.
    SDL_Event focus_lost{};
    focus_lost.type = SDL_WINDOWEVENT;
    focus_lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus_lost);
    ASSERT_TRUE(window->pump(engine()));
    engine().set_paused(false);
    EXPECT_EQ(engine().screen().window_width, window->output_width());
    EXPECT_EQ(engine().screen().window_height, window->output_height());
    const eng::Viewport expect = eng::Viewport::letterbox(static_cast<float>(window->output_width()),
                                                          static_cast<float>(window->output_height()), 1.5f);
    EXPECT_FLOAT_EQ(engine().screen().viewport.width, expect.width);
    EXPECT_FLOAT_EQ(engine().screen().viewport.height, expect.height);
    step();

    // What goes to the screen: read back before presenting.
    window->renderer().draw(engine(), engine().screen().viewport);
    const eng::Viewport& vp = engine().screen().viewport;
    Uint8 px[4] = {};
    const SDL_Rect corner{static_cast<int>(vp.x + 5), static_cast<int>(vp.y + 5), 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(window->sdl_renderer(), &corner, SDL_PIXELFORMAT_ARGB8888, px, 4), 0) << SDL_GetError();
    const eng::Color got{px[2] / 255.f, px[1] / 255.f, px[0] / 255.f, 1};
    EXPECT_TRUE(render_test::near(got, {0x5B / 255.f, 0xC0 / 255.f, 0xEB / 255.f, 1}, 0.1f)) << render_test::describe(got);
    EXPECT_GT(window->renderer().stats().renderables, 30);

    window->render(engine());
    EXPECT_EQ(window->presented_frames(), 1);

    engine().set_paused(true);  // in the background nothing is drawn
    window->render(engine());
    EXPECT_EQ(window->presented_frames(), 1);
    engine().set_paused(false);

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    SDL_PushEvent(&focus_lost);
    ASSERT_TRUE(window->pump(engine()));
    engine().set_paused(false);
    EXPECT_TRUE(engine().screen().fullscreen);
    engine().screen().cursor_visible = false;
    window->render(engine());
    EXPECT_EQ(window->presented_frames(), 2);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->pump(engine()));
}

// With no window manager (as under a bare Xvfb, a kiosk or a cheap tablet) nobody carries out a
// full-screen request, yet SDL takes the window for the whole screen. The window must then fill
// the screen for real, and the picture be laid out for the window as it really is; back in a
// window, it has the size it had. Full screen the player chose stays until the player ends it.
TEST_F(WindowTest, FullScreenWithNoWindowManagerFillsTheScreenAndThePictureFollows) {
    if (!display_available()) GTEST_SKIP() << "no display; run under xvfb-run -s '-screen 0 1200x800x24'";
    struct Case {
        const char* how;
        bool opened_full;
    };
    for (const Case c : {Case{"opened full screen", true}, Case{"switched to full screen", false}}) {
        SCOPED_TRACE(c.how);
        eng::WindowOptions options;
        options.vsync = false;
        options.width = 640;
        options.height = 360;
        options.fullscreen = c.opened_full;
#if defined(__SANITIZE_ADDRESS__)
        options.software = true;
#endif
        std::string error;
        auto window = eng::Window::open(options, error);
        if (!window) GTEST_SKIP() << "the display did not take a window: " << error;
        if (!eng::x11_window_box(window->sdl_window())) GTEST_SKIP() << "not on X11";
        engine().scenes().load_now("Demo");
        SDL_Rect screen{};
        ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window->sdl_window()), &screen), 0) << SDL_GetError();
        ASSERT_FALSE(screen.w == 640 && screen.h == 360) << "the screen must differ from the window";

        // The picture's size: what the engine lays out, what SDL draws into, what X shows.
        auto expect_drawn_at = [&](int w, int h, const char* when) {
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(window->pump(engine()));
                engine().set_paused(false);  // another test's window on this display may have the focus
                step();
                window->render(engine());
            }
            const auto real = eng::x11_window_box(window->sdl_window());
            ASSERT_TRUE(real);
            EXPECT_EQ(real->width, w) << when;
            EXPECT_EQ(real->height, h) << when;
            int out_w = 0, out_h = 0;
            SDL_GetRendererOutputSize(window->sdl_renderer(), &out_w, &out_h);
            EXPECT_EQ(out_w, real->width) << when << ": SDL draws for the window it has";
            EXPECT_EQ(out_h, real->height) << when;
            EXPECT_EQ(engine().screen().window_width, real->width) << when << ": the picture is laid out for it";
            EXPECT_EQ(engine().screen().window_height, real->height) << when;
            const eng::Viewport expect = eng::Viewport::letterbox(static_cast<float>(real->width), static_cast<float>(real->height), 1.5f);
            EXPECT_FLOAT_EQ(engine().screen().viewport.x, expect.x) << when;
            EXPECT_FLOAT_EQ(engine().screen().viewport.width, expect.width) << when;
        };
        if (!c.opened_full) {
            expect_drawn_at(640, 360, "in its window");
            engine().screen().fullscreen = true;
        }
        expect_drawn_at(screen.w, screen.h, "full screen");
        EXPECT_TRUE(engine().screen().fullscreen);
        engine().screen().fullscreen = false;  // the game's own request, as the menu makes it
        if (c.opened_full) {
            // The player asked for full screen: the game's word does not end it, F11 does.
            expect_drawn_at(screen.w, screen.h, "full screen the game asked off");
            EXPECT_TRUE(engine().screen().fullscreen);
            SDL_Event f11{};
            f11.type = SDL_KEYDOWN;
            f11.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&f11);
        }
        expect_drawn_at(640, 360, "back in a window");
    }
}

}  // namespace
