#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/base/math.hpp"
#include "game/levels/decoration/decor_obj.hpp"
#include "support/scene_fixture.hpp"

// A small decoration level: stickers on a sheet, each with its mark, the present "Decor" with
// the object it shows, three trays, the end buttons in "NextBtn" and "boxcol". Enough for every
// step of DecorObj and DecorDrag; the real scene has its own tests.
namespace decor_test {

struct DecorSetup {
    int stickers = 5;             // "Sticker0", "Sticker1", ... on the sheet, marks "PSticker0", ...
    bool with_bar = true;         // the sheet "Bar"
    bool with_rate_settings = true;
    float sticker_z = 0;          // the stickers' depth; their marks stand at 0
    int task_objects = 0;         // hidden "Tasks/Task0", ... listed in DecorObj.Drag
};

std::string decor_scene(const DecorSetup& setup = {});

eng::Vec3 sheet_point(int sticker);  // where sticker i waits
eng::Vec3 mark_point(int sticker);   // where its mark is

class DecorTest : public testing_support::SceneTest {
protected:
    void SetUp() override;

    // A new engine, as for a new run of the app: settings, services and the game state start over.
    void restart();
    void build(const DecorSetup& setup = {});

    game::DecorObj& controller();
    eng::GameObject& sticker(int i);
    [[nodiscard]] float mark_alpha(const std::string& sticker_name);
    [[nodiscard]] int task_sounds_playing() { return sounds_playing_under("TaskSounds"); }
    [[nodiscard]] int bursts_playing() { return particles_playing_under("FinalParticles"); }
    [[nodiscard]] bool playing(const std::string& path);

    using SceneTest::drag;
    using SceneTest::tap;
    // A finger on the object, moved to `to` in `moves` frames, then (if asked) lifted there.
    void drag(eng::GameObject& o, eng::Vec3 to, int moves = 10, bool release = true) {
        drag(o.transform().position(), to, moves, release);
    }
    void tap(eng::GameObject& o) { tap(o.transform().position()); }
};

}  // namespace decor_test
