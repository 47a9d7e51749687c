#pragma once
#include <functional>
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "game/levels/lawn/ground_obj.hpp"
#include "support/scene_fixture.hpp"

// A small lawn: the six mowers a little way off their drive-in points (so a lane comes in about
// half a second), one tuft, and two pieces, "Slide" then "CandyShop", with their marks. Enough
// for every step of GroundObj and GroundDrag; the real scene has its own tests.
namespace lawn_test {

struct LawnSetup {
    std::string extra_objects;  // more root objects, each with a leading comma
    bool with_truck = true;     // "Truck" and "Grass"
};

std::string lawn_scene(const LawnSetup& setup = {});

inline constexpr eng::Vec3 kSlideMark{-3, 0.3f, 0};
inline constexpr eng::Vec3 kShopMark{2, -1.5f, 0};

class LawnTest : public testing_support::SceneTest {
protected:
    void SetUp() override;

    void build(const LawnSetup& setup = {});
    game::GroundObj& controller();
    eng::GameObject& mower(int lane);  // 1 to 6
    eng::GameObject& piece(const std::string& name) { return obj("Equipment/" + name); }
    [[nodiscard]] bool draggable(eng::GameObject& o);  // carries a GroundDrag that has started
    [[nodiscard]] int task_sounds_playing();
    [[nodiscard]] int bursts_playing();
    [[nodiscard]] bool playing(const std::string& path);
    [[nodiscard]] float mark_alpha(const std::string& piece_name);

    // Steps until lane `lane`'s mower has driven in and its drag has started.
    void until_draggable(eng::GameObject& o);
    // The child's way: press the mower, hold the finger past the lane's end until the lane is
    // done, let go.
    void mow_lane(int lane);
    void mow_all();
    // Press on the piece, slide it to `to` in `moves` steps, let go (if it is still held).
    void drag_piece(const std::string& name, eng::Vec3 to, int moves = 10, bool release = true);

    void press(eng::Vec3 world);
    void move(eng::Vec3 world);
    void release(eng::Vec3 world);
};

}  // namespace lawn_test
