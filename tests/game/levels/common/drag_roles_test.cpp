/*
 * Presses, drags and releases one object per role and compares what the role did with a table. The
 * scene is put together from JSON pieces, and each drag picks its role from the object's tag or
 * name in the first step after the load. Role steps leave notes in a shared journal, which the
 * table test reads along with the object's position while held and after the release. The
 * remaining tests look at the parts a role changes, at when the role is chosen and at an object
 * whose sprite sits on a child.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "level_kit.hpp"
#include "support/pointer.hpp"
#include "support/engine_fixture.hpp"

namespace {

using level_test::journal;
using testing_support::move_to;
using testing_support::press_at;
using testing_support::release_at;
using level_test::RoleProbeDrag;

// `more` is pasted between the component array and the closing brace, so a non-empty value has to
// start with its own comma, as the "children" text for WaterGun1 does.
std::string tool(const std::string& name, const std::string& tag, float y, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [-4, )" + std::to_string(y) +
           R"(, 0], "components": [{"type": "Sprite", "sprite": "common/square", "sortingOrder": 7},
        {"type": "BoxCollider"}, {"type": "RoleProbeDrag"}])" +
           more + "}";
}

// Puts a fully transparent square in the same row as its tool, at x = 4 instead of -4. The name
// gets a "P" in front, so "Piece" is matched by "PPiece".
std::string mark(const std::string& name, float y) {
    return R"({"name": "P)" + name + R"(", "position": [4, )" + std::to_string(y) +
           R"(, 0], "components": [{"type": "Sprite", "sprite": "common/square", "color": [1, 1, 1, 0]}]})";
}

// One object per role, a row apart, each with its drag; the brush holds its picture as a child
// and pulses.
std::string scene() {
    return R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "TouchSound", "components": [{"type": "AudioSource", "clip": "touch"}]},)" +
           tool("Piece", "Slices", 3) + "," + mark("Piece", 3) + "," +
           tool("WaterGun1", "Untagged", 1.5f, R"(, "children": [{"name": "Jet", "active": false}])") + "," +
           tool("WaterGun", "Slices", 0) + "," + mark("WaterGun", 0) + "," + tool("Mower", "Cutter", -1.5f) + R"(,
      {"name": "Brush", "position": [-4, -3, 0.5], "components": [
        {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "selectEffect"}, {"type": "RoleProbeDrag"}],
       "children": [{"name": "Red", "components": [{"type": "Sprite", "sprite": "common/square", "sortingOrder": 9}]}]}
    ]})";
}

class DragRolesTest : public testing_support::EngineTest {
protected:
    // The component types are registered before the load because the scene text names them. The
    // journal outlives a test, so it is emptied before the drags can write to it.
    void SetUp() override {
        EngineTest::SetUp();
        level_test::register_components();
        journal().clear();
        load_json(scene());
        step();  // the drags start and pick their roles
    }
    // Press on the object, one drag frame `by` away, release there.
    void press_move_release(eng::GameObject& o, eng::Vec3 by, const std::function<void()>& while_held = {}) {
        // Read before the press, so the move and the release are both measured from where the
        // object lay and not from where the drag has taken it.
        const eng::Vec3 at = o.transform().position();
        press_at(at);
        step();
        move_to(at + by);
        step();
        // Runs after the drag frame with the pointer still down, the one moment when held values
        // can be read; an empty function is skipped.
        if (while_held) while_held();
        release_at(at + by);
        step();
    }
};

// One row of the table: `follows` is about the position during the drag, `returns` about the
// position after the release.
struct RoleCase {
    const char* object;
    std::vector<std::string> notes;  // the role's steps over a press, one drag frame and a release
    bool follows;
    bool returns;
};
void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.object; }

class RoleDispatchTest : public DragRolesTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(RoleDispatchTest, EachHookGoesToTheRoleTheObjectPlays) {
    const RoleCase& c = GetParam();
    eng::GameObject& o = obj(c.object);
    const eng::Vec3 start = o.transform().local_position();
    const eng::Vec3 by{2, 0.5f, 0};
    eng::Vec3 held{};
    // `held` is a world position and `start` a local one; they can be compared because the objects
    // in the table have no parent.
    press_move_release(o, by, [&] { held = o.transform().position(); });

    EXPECT_EQ(journal(), c.notes);
    // A followed object is expected at z = 0 whatever its own depth: Brush starts at (-4, -3, 0.5)
    // and should be held at (-2, -2.5, 0), then go back to z = 0.5.
    const eng::Vec3 followed{start.x + by.x, start.y + by.y, 0};
    if (c.follows)
        EXPECT_NEAR(eng::distance(held, followed), 0.0f, 1e-3f);
    else
        EXPECT_EQ(held, start);
    // The mower never leaves its start, so for it `held` equals `start` and this also checks that
    // the release did not move it.
    EXPECT_EQ(o.transform().local_position(), c.returns ? start : held);
}

INSTANTIATE_TEST_SUITE_P(
    Roles, RoleDispatchTest,
    ::testing::Values(RoleCase{"Piece", {"piece press", "piece release"}, true, true},
                      RoleCase{"WaterGun1", {"gun press", "gun drag", "gun release"}, true, true},
                      // Rows are tried in order: the tag's row comes before the name's.
                      RoleCase{"WaterGun", {"piece press", "piece release"}, true, true},
                      RoleCase{"Mower", {}, false, false},
                      // No row matches: the plain role follows and jumps back.
                      RoleCase{"Brush", {}, true, true}));

// Values are sampled in the callback and compared after the release, which shows both the change
// and its undoing: the jet goes on and off, the sorting order goes 7, 55, 7 and the mark's alpha
// 0, 0.5, 0.
TEST_F(DragRolesTest, ARoleStepReachesTheObjectsOwnParts) {
    eng::GameObject& gun = obj("WaterGun1");
    bool jet_while_held = false;
    press_move_release(gun, {1, 0, 0}, [&] { jet_while_held = gun.child(0).active_self(); });
    EXPECT_TRUE(jet_while_held);
    EXPECT_FALSE(gun.child(0).active_self());

    eng::GameObject& piece = obj("Piece");
    float order_held = 0, mark_held = 0;
    press_move_release(piece, {1, 0, 0}, [&] {
        order_held = static_cast<float>(piece.get<eng::Sprite>().sorting_order);
        mark_held = obj("PPiece").get<eng::Sprite>().color.a;
    });
    EXPECT_EQ(order_held, 55);
    EXPECT_FLOAT_EQ(mark_held, 0.5f);
    EXPECT_EQ(piece.get<eng::Sprite>().sorting_order, 7);
    EXPECT_FLOAT_EQ(obj("PPiece").get<eng::Sprite>().color.a, 0.0f);
}

TEST_F(DragRolesTest, TheRoleIsPickedOnceWhenTheDragStarts) {
    eng::GameObject& mower = obj("Mower");
    // A drag that started with this tag would take the piece role, write "piece press" and follow
    // the pointer. The empty journal and the unmoved mower show that the tag is not read again.
    mower.set_tag("Slices");  // too late: it is a mower for the life of this component
    const eng::Vec3 start = mower.transform().position();
    press_move_release(mower, {2, 0, 0});
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(mower.transform().position(), start);
}

TEST_F(DragRolesTest, AnObjectWithoutARootSpriteIsDraggedAndPutBackWithItsPulse) {
    eng::GameObject& brush = obj("Brush");
    const auto& drag = brush.get<RoleProbeDrag>();
    EXPECT_EQ(drag.Sort, 0) << "no sprite of its own: nothing to remember";
    step(10);  // the pulse is under way

    float scale_held = 0;
    press_move_release(brush, {3, 1, 0}, [&] {
        // Taken after the press and one drag frame, when the pulse should already have stopped; 20
        // more frames with the pointer down must leave the same scale.
        scale_held = brush.transform().local_scale().x;
        step(20);
        EXPECT_FLOAT_EQ(brush.transform().local_scale().x, scale_held) << "the pulse is frozen while held";
    });
    EXPECT_EQ(brush.transform().local_position(), (eng::Vec3{-4, -3, 0.5f}));
    EXPECT_EQ(brush.child(0).get<eng::Sprite>().sorting_order, 9) << "its pictures keep their order";
    // A few frames pass first, because the pulse needs time to move the scale away from the frozen
    // value. The tween check below then tells a running pulse from a scale that was merely reset.
    step(5);
    EXPECT_NE(brush.transform().local_scale().x, scale_held) << "the pulse goes on after the release";
    EXPECT_TRUE(eng::tween::is_running(brush));
    EXPECT_FALSE(eng::log().contains("Sprite")) << "nothing asked for a root sprite";
}

}  // namespace
