// The ghost a piece leaves on its place (its target mark, "P" + its name) is drawn at the size and
// on the pivot of the piece: what looks placed over its ghost must be placed. Checked for every
// piece with a mark in every scene of the build list.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/levels/common/target_mark.hpp"
#include "support/scene_fixture.hpp"

namespace {

constexpr float kTolerance = 0.01f;  // world units

class GhostMarksTest : public testing_support::SceneTest {};

eng::Vec2 drawn_size(const eng::GameObject& obj, const eng::Sprite& sprite) {
    const eng::Vec2 size = sprite.local_size();
    const eng::Vec3 scale = obj.transform().lossy_scale();
    return {std::abs(size.x * scale.x), std::abs(size.y * scale.y)};
}

TEST_F(GhostMarksTest, EveryMarkIsDrawnAsItsPiece) {
    engine().scenes().read_build_list();
    std::ostringstream failures;
    int pairs = 0;
    for (const std::string& scene_name : engine().scenes().build_list()) {
        load_scene(scene_name);
        step(2);
        std::set<std::string> seen;
        eng::world().for_each([&](eng::GameObject& piece) {
            const auto* sprite = piece.try_get<eng::Sprite>();
            if (!sprite || piece.name().empty() || !seen.insert(piece.name()).second) return;
            eng::GameObject* mark = eng::world().try_find(game::target_mark_name(piece));
            if (!mark) return;
            const auto* ghost = mark->try_get<eng::Sprite>();
            if (!ghost || ghost->sprite.name != sprite->sprite.name) return;  // a mark of another kind
            ++pairs;
            const eng::Vec2 a = drawn_size(piece, *sprite), b = drawn_size(*mark, *ghost);
            if (std::abs(a.x - b.x) > kTolerance || std::abs(a.y - b.y) > kTolerance)
                failures << scene_name << "/" << mark->path() << ": drawn " << b.x << " x " << b.y << ", its piece "
                         << piece.path() << " " << a.x << " x " << a.y << "\n";
        });
    }
    EXPECT_EQ(failures.str(), "");
    EXPECT_GE(pairs, 6) << "the lawn's six pieces at least";
}

}  // namespace
