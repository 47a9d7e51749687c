// Presses in the letterbox bars, at every window shape a phone or tablet has, through the paths
// real presses take: SDL's mouse and finger events and the automation driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/driver.hpp"
#include "engine/backend/sdl/sdl_events.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_test_kit.hpp"
#include "support/engine_fixture.hpp"
#include "support/probe.hpp"

namespace {

using physics_test::Recorder;
using testing_support::Probe;
using Strings = std::vector<std::string>;

// Output pixels, and the points SDL reports the mouse in (fewer on a HiDPI screen).
struct Shape {
    const char* name;
    int width, height;
    int points_w, points_h;
};
const Shape kShapes[] = {
    {"4:3 tablet", 1200, 900, 1200, 900},
    {"3:2", 1200, 800, 1200, 800},
    {"16:9", 1600, 900, 1600, 900},
    {"19.5:9 HiDPI phone", 2340, 1080, 1170, 540},
    {"20:9", 2000, 900, 2000, 900},
};

enum class Route { Mouse, Finger, Driver };
const char* name_of(Route r) { return r == Route::Mouse ? "mouse" : r == Route::Finger ? "finger" : "driver"; }

// Buttons as the game parks them beside the picture, two across its edges, one in the middle.
// The camera shows 15 x 10 around the origin. Each button reports its number when it goes down
// and "Ping" when it is let go on; each object also hears the raw pointer callbacks.
std::string button(const std::string& name, float x, float y, float w, float h, int number) {
    char text[512];
    std::snprintf(text, sizeof text, R"(,
      {"name": "%s", "position": [%g, %g, 0], "components": [
        {"type": "BoxCollider", "size": [%g, %g, 0.2]},
        {"type": "TouchButton", "targetObject": "Target", "TouchDown": "Take", "TouchUp": "Ping",
         "ObjectNumber": %d, "targetScale": 1, "pressedWaitTime": 0}]})",
                  name.c_str(), x, y, w, h, number);
    return text;
}

const std::string kScene = R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Target", "components": [{"type": "Probe", "label": "t"}]})" +
                           button("Yes", 8.3f, -1.05f, 1.6f, 1, 1) +       // the menu's exit dialog, parked right
                           button("Next", -8.5f, 2, 1.6f, 1, 2) +          // parked left
                           button("Above", 0, 5.6f, 3, 1, 3) +             // above: in the top bar of a tablet
                           button("Below", 2, -5.6f, 3, 1, 4) +            // below
                           button("RightEdge", 7.5f, 3, 1, 1, 5) +         // half on the picture, at its right edge
                           button("BottomEdge", -4, -5, 1, 1, 6) +         // half on the picture, at its bottom edge
                           button("Play", 0, 0, 2, 2, 7) + "]}";

class LetterboxTest : public testing_support::EngineTest {
protected:
    void open(const Shape& s) {
        TearDown();
        SetUp();
        shape_ = s;
        engine().screen().set_output_size(s.width, s.height);
        load_json(kScene);
        for (const char* name : {"Yes", "Next", "Above", "Below", "RightEdge", "BottomEdge", "Play"}) obj(name).add<Recorder>();
        eng::Driver::Hooks hooks;
        hooks.run_frame = [this] { engine().frame(testing_support::kFrame); };
        driver_ = std::make_unique<eng::Driver>(engine(), hooks);
        step();  // the buttons start
        clear();
    }
    static void clear() {
        Probe::journal().clear();
        Recorder::journal().clear();
    }
    const eng::Viewport& picture() { return engine().screen().viewport; }
    eng::Vec2 pixel_of(eng::Vec3 world) { return eng::Camera::main()->world_to_screen(world); }
    bool on_window(eng::Vec2 px) const { return px.x >= 0 && px.y >= 0 && px.x < shape_.width && px.y < shape_.height; }

    void sdl(const SDL_Event& e) {
        eng::WindowRequests r;
        eng::translate_event(e, engine(), {shape_.points_w, shape_.points_h, shape_.width, shape_.height}, r);
    }
    void mouse(Uint32 type, eng::Vec2 px) {
        SDL_Event e{};
        e.type = type;
        // SDL reports whole points: the point the pixel lies in.
        const int x = static_cast<int>(std::floor(px.x * shape_.points_w / shape_.width));
        const int y = static_cast<int>(std::floor(px.y * shape_.points_h / shape_.height));
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
        }
        sdl(e);
    }
    void finger(Uint32 type, eng::Vec2 px) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = px.x / static_cast<float>(shape_.width);  // 0..1 across the window
        e.tfinger.y = px.y / static_cast<float>(shape_.height);
        e.tfinger.fingerId = 4;
        e.tfinger.touchId = 1;
        sdl(e);
    }
    void drive(const char* command, eng::Vec2 px) {
        const eng::Vec3 w = eng::Camera::main()->screen_to_world(px);
        char line[96];
        std::snprintf(line, sizeof line, "%s %.6f %.6f", command, w.x, w.y);
        EXPECT_NE(driver_->handle(line).find("\"ok\":true"), std::string::npos) << line;
    }

    // The pointer goes down at a pixel, moves to another (if given) and comes up there.
    void press(Route route, eng::Vec2 down, std::optional<eng::Vec2> up = std::nullopt) {
        const eng::Vec2 lift = up.value_or(down);
        switch (route) {
            case Route::Mouse: mouse(SDL_MOUSEBUTTONDOWN, down); break;
            case Route::Finger: finger(SDL_FINGERDOWN, down); break;
            case Route::Driver: drive("press", down); break;
        }
        step(2);
        if (up) {
            switch (route) {
                case Route::Mouse: mouse(SDL_MOUSEMOTION, lift); break;
                case Route::Finger: finger(SDL_FINGERMOTION, lift); break;
                case Route::Driver: drive("move", lift); break;
            }
            step(2);
        }
        switch (route) {
            case Route::Mouse: mouse(SDL_MOUSEBUTTONUP, lift); break;
            case Route::Finger: finger(SDL_FINGERUP, lift); break;
            case Route::Driver: (void)driver_->handle("release"); break;
        }
        step(3);
    }

    Shape shape_{};
    std::unique_ptr<eng::Driver> driver_;
};

// The centre of a pixel, so a finger's 0..1 coordinates cannot round it across an edge.
eng::Vec2 centre(float px, float py) { return {std::floor(px) + 0.5f, std::floor(py) + 0.5f}; }

TEST_F(LetterboxTest, APressInABarOrOffTheWindowReachesNothingAtEveryShape) {
    for (const Shape& s : kShapes) {
        open(s);
        for (const char* parked : {"Yes", "Next", "Above", "Below"}) {
            const eng::Vec2 at = pixel_of(obj(parked).transform().position());
            const bool in_window = on_window(at);
            for (Route route : {Route::Mouse, Route::Finger, Route::Driver}) {
                // A mouse or a finger can only go down on the window; the driver anywhere.
                if (route != Route::Driver && !in_window) continue;
                SCOPED_TRACE(std::string(s.name) + ", " + parked + ", " + name_of(route));
                press(route, centre(at.x, at.y));
                EXPECT_EQ(Probe::journal(), Strings{});
                EXPECT_EQ(Recorder::journal(), Strings{});
                clear();
            }
        }
    }
}

TEST_F(LetterboxTest, ThePicturesLastPixelsPressAndTheBarsFirstOnesDoNot) {
    for (const Shape& s : kShapes) {
        open(s);
        const eng::Viewport& vp = picture();
        const float edge_row = pixel_of({7.5f, 3, 0}).y;    // across RightEdge
        const float edge_col = pixel_of({-4, -5, 0}).x;     // across BottomEdge
        struct Case {
            const char* where;
            eng::Vec2 at;
            Strings button, pointer;
        };
        const float right = vp.x + vp.width, bottom = vp.y + vp.height;
        const Case cases[] = {
            {"the picture's last column", centre(right - 1, edge_row), {"t.Take(5)", "t.Ping"}, {"RightEdge.down", "RightEdge.drag", "RightEdge.up"}},
            {"the first column beyond it", centre(right, edge_row), {}, {}},
            {"the picture's last row", centre(edge_col, bottom - 1), {"t.Take(6)", "t.Ping"}, {"BottomEdge.down", "BottomEdge.drag", "BottomEdge.up"}},
            {"the first row beyond it", centre(edge_col, bottom), {}, {}},
            {"the middle", pixel_of({0, 0, 0}), {"t.Take(7)", "t.Ping"}, {"Play.down", "Play.drag", "Play.up"}},
        };
        for (const Case& c : cases) {
            for (Route route : {Route::Mouse, Route::Finger, Route::Driver}) {
                if (route != Route::Driver && !on_window(c.at)) continue;
                SCOPED_TRACE(std::string(s.name) + ", " + c.where + ", " + name_of(route));
                press(route, c.at);
                EXPECT_EQ(Probe::journal(), c.button);
                EXPECT_EQ(Recorder::journal(), c.pointer);
                clear();
            }
        }
    }
}

// A finger that pressed on the picture and slides on into a bar: a dragged tool stays at the
// picture's edge, under the finger's height, where the child still sees it, and hears its
// release wherever the finger lifts; a button slid off into the bar is not pressed.
TEST_F(LetterboxTest, ADragIntoABarHoldsItsPointAtThePicturesEdge) {
    for (const Shape& s : kShapes) {
        for (Route route : {Route::Mouse, Route::Finger, Route::Driver}) {
            open(s);
            SCOPED_TRACE(std::string(s.name) + ", " + name_of(route));
            const eng::Viewport& vp = picture();
            // Down on the picture's last column across RightEdge, then on past the window's edge
            // (a held mouse is still followed there) and down below the picture.
            const eng::Vec2 down = centre(vp.x + vp.width - 1, pixel_of({7.5f, 3, 0}).y);
            const eng::Vec2 out{static_cast<float>(s.width) + 40, vp.y + vp.height + 30};
            press(route, down, out);
            EXPECT_EQ(Probe::journal(), Strings{"t.Take(5)"}) << "pressed, then slid off: no Ping";
            EXPECT_EQ(Recorder::journal(), (Strings{"RightEdge.down", "RightEdge.drag", "RightEdge.drag", "RightEdge.drag",
                                                    "RightEdge.up"}));
        }
    }
    // Where the held point is while the pointer is out in the bar: the picture's edge.
    open(kShapes[4]);
    const eng::Viewport& vp = picture();
    mouse(SDL_MOUSEBUTTONDOWN, centre(vp.x + vp.width - 1, pixel_of({7.5f, 3, 0}).y));
    step();
    mouse(SDL_MOUSEMOTION, {vp.x + vp.width + 100, vp.y + vp.height - 200});
    step();
    EXPECT_NEAR(eng::pointer_world_point().x, 7.5f, 1e-4f) << "the right edge";
    EXPECT_NEAR(eng::pointer_world_point().y, eng::Camera::main()->screen_to_world({0, vp.y + vp.height - 200}).y, 1e-4f)
        << "at the finger's height";
    mouse(SDL_MOUSEMOTION, {vp.x - 300, vp.y - 50});
    step();
    EXPECT_NEAR(eng::pointer_world_point().x, -7.5f, 1e-4f);
    EXPECT_NEAR(eng::pointer_world_point().y, 5.0f, 1e-4f) << "the top left corner";
}

}  // namespace
