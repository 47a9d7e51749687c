/*
 * Loads the "Ground" scene through the scene manager and checks it in two ways: some tests read
 * positions, sizes, tags and components just as loaded, others play the level with presses and
 * drags. The fixture reloads the scene for each test, and its accessors turn a lane number or
 * piece name into a scene path. The playing tests use the shared mowing and dragging helpers, then
 * read the objects, the static lane counter and the settings. Order matters there: the pieces are
 * dragged after all six lanes are mown, in the order of the name list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/levels/lawn/ground_drag.hpp"
#include "game/levels/lawn/ground_obj.hpp"
#include "game/levels/lawn/lawn_lanes.hpp"
#include "game/shell/touch_button.hpp"
#include "lawn_kit.hpp"

namespace {

using game::GroundObj;
using game::lawn::kLanes;

// The order is part of the check: entry i must be Drag[6 + i], and the last test drags the pieces
// in this same sequence.
const std::vector<std::string> kPieces{"Slide", "Swing", "Seesaw", "Sandbox", "Roundabout", "CandyShop"};
// World units from the view's centre to its edges; the height matches the camera's orthographic
// size, and 7.5 by 5 makes a 3:2 view.
constexpr float kViewHalfWidth = 7.5f, kViewHalfHeight = 5.0f;

// The real "Ground" scene, played the way a child plays it.
class GroundSceneTest : public lawn_test::LawnTest {
protected:
    void SetUp() override {
        // Must come first: it clears GroundObj's static state before the scene's controller is
        // loaded.
        LawnTest::SetUp();
        engine().scenes().read_build_list();
        engine().scenes().load_now("Ground");
    }
    eng::GameObject& mower(int lane) { return obj("Mowers/" + std::string(game::lawn::lane(lane)->mower)); }
    eng::GameObject& piece(const std::string& name) { return obj("Equipment/" + name); }
    eng::GameObject& mark(const std::string& name) { return obj("Marks/P" + name); }
    // Lists the tufts still standing. A missing row gives an empty list, the same answer as a
    // fully mown lane, and a tuft already marked for destruction counts as gone even while it is
    // still among the children.
    std::vector<eng::GameObject*> tufts(int lane) {
        std::vector<eng::GameObject*> out;
        if (eng::GameObject* row = world().find_path("Tufts/Lane" + std::to_string(lane)))
            for (eng::GameObject* t : row->children())
                if (!t->marked_for_destruction()) out.push_back(t);
        return out;
    }
    eng::OrientedBox box(eng::GameObject& o) { return o.get<eng::BoxCollider>().world_box(); }
};

TEST_F(GroundSceneTest, TheControllerFindsItsTaskObjectsInOrder) {
    const auto& drag = obj("Controller").get<GroundObj>().Drag;
    // Fatal on mismatch, because the indexes below run up to 11.
    ASSERT_EQ(drag.size(), 12u);
    for (int lane = 1; lane <= 6; ++lane) {
        // Lanes count from 1 and both arrays from 0, so lane 6 is Drag[5] and kLanes[5].
        eng::GameObject& m = *drag[static_cast<std::size_t>(lane - 1)];
        EXPECT_EQ(m.name(), kLanes[static_cast<std::size_t>(lane - 1)].mower);
        EXPECT_EQ(m.tag(), "Cutter");
        EXPECT_TRUE(m.active_in_hierarchy()) << "CutterMov looks the mower up by name";
        // Fatal, so that child(0) and child(1) below exist.
        ASSERT_GE(m.child_count(), 2u);
        EXPECT_NE(m.child(0).try_get<eng::ParticleSystem>(), nullptr);
        EXPECT_NE(m.child(1).try_get<eng::ParticleSystem>(), nullptr);
    }
    for (std::size_t i = 0; i < kPieces.size(); ++i) {
        // The pieces follow the six mowers: "Slide" is Drag[6] and "CandyShop" is Drag[11].
        eng::GameObject& p = *drag[6 + i];
        EXPECT_EQ(p.name(), kPieces[i]);
        EXPECT_EQ(p.tag(), "Slices");
        EXPECT_FALSE(p.active_self());
    }
    // The lane steps mix local and world positions; they agree only under a plain parent.
    const eng::Transform& parent = obj("Mowers").transform();
    EXPECT_EQ(parent.position(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(parent.euler(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(parent.lossy_scale(), (eng::Vec3{1, 1, 1}));
}

TEST_F(GroundSceneTest, EachMowerWaitsOutOfSightOnItsLaneAndDrivesIn) {
    for (int lane = 1; lane <= 6; ++lane) {
        SCOPED_TRACE(lane);
        const auto& l = kLanes[static_cast<std::size_t>(lane - 1)];
        eng::GameObject& m = mower(lane);
        const eng::Vec3 at = m.transform().position();
        EXPECT_FLOAT_EQ(at.y, l.y);
        // It drives in the way it will be mown, from beyond the edge of the view.
        EXPECT_TRUE(game::lawn::ahead(l, l.drive_in_x, at.x));
        // Half the picture is taken off so that the nearer edge, not just the centre, is outside:
        // a mower 2 wide at x = 9 has its edge at 8, beyond 7.5.
        const float half = m.get<eng::Sprite>().local_size().x / 2;
        EXPECT_GT(std::abs(at.x) - half, kViewHalfWidth);
        // Big enough for a small finger: the collider covers most of the picture.
        const eng::Vec3 size = m.get<eng::BoxCollider>().size;
        EXPECT_GE(size.x, 1.4f);
        EXPECT_GE(size.y, 1.1f);
    }
}

TEST_F(GroundSceneTest, ThePiecesWaitBelowTheViewAndTheirMarksAreClear) {
    for (const std::string& name : kPieces) {
        SCOPED_TRACE(name);
        eng::GameObject& p = piece(name);
        // Uses the world scale, since the piece hangs under a parent. A sprite 2 high at scale 0.5
        // has half height 0.5, so its centre must lie below -5.5.
        const float half_height = p.get<eng::Sprite>().local_size().y * p.transform().lossy_scale().y / 2;
        EXPECT_LT(p.transform().position().y + half_height, -kViewHalfHeight);
        EXPECT_FLOAT_EQ(mark(name).get<eng::Sprite>().color.a, 0.0f);
        EXPECT_TRUE(mark(name).active_in_hierarchy()) << "found by name when the piece is held";
    }
}

TEST_F(GroundSceneTest, TheSceneObjectsTheCodeNamesAreThere) {
    EXPECT_FLOAT_EQ(eng::Camera::main()->orthographic_size, 5.0f);
    EXPECT_EQ(obj("FinalParticles").child_count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(obj("FinalParticles").child(i).try_get<eng::ParticleSystem>(), nullptr);
    EXPECT_EQ(obj("TaskSounds").child_count(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(obj("TaskSounds").child(i).try_get<eng::AudioSource>(), nullptr);
    for (const char* name : {"ParSound", "TouchSound", "LawnSound"}) EXPECT_NE(obj(name).try_get<eng::AudioSource>(), nullptr);
    EXPECT_TRUE(obj("LawnSound").get<eng::AudioSource>().loop);
    EXPECT_TRUE(obj("LawnSound").get<eng::AudioSource>().play_on_awake);
    EXPECT_NE(eng::try_find("Truck"), nullptr);
    EXPECT_NE(eng::try_find("Grass"), nullptr);

    struct Button {
        const char* name;
        const char* handler;
    };
    for (const Button b : {Button{"NextBtn", "OnNextBtn"}, Button{"HomeBtn", "gohome"}}) {
        const auto& button = obj(b.name).get<game::TouchButton>();
        EXPECT_EQ(button.targetObject.get(), &obj("Controller")) << b.name;
        EXPECT_EQ(button.TouchUp, b.handler);
    }
    // With 0.75 taken off, the button's centre has to lie beyond x = 8.25.
    EXPECT_GT(obj("NextBtn").transform().position().x - 0.75f, kViewHalfWidth) << "off-screen until the end";
}

TEST_F(GroundSceneTest, TheTuftsCoverEveryLaneFromEdgeToEdge) {
    for (int lane = 1; lane <= 6; ++lane) {
        SCOPED_TRACE(lane);
        const auto& l = kLanes[static_cast<std::size_t>(lane - 1)];
        // Each tuft becomes its left and right x, so that coverage can be checked as a chain of
        // intervals.
        std::vector<std::pair<float, float>> spans;
        for (eng::GameObject* t : tufts(lane)) {
            const eng::OrientedBox b = box(*t);
            EXPECT_NEAR(b.center.y, l.y, 0.01f) << "on the lane line";
            EXPECT_TRUE(t->get<eng::BoxCollider>().is_trigger);
            const eng::Aabb a = b.bounds();
            spans.emplace_back(a.min.x, a.max.x);
        }
        // Sorting by left edge makes neighbours in the list neighbours on the lawn, whatever the
        // order of the row's children.
        std::sort(spans.begin(), spans.end());
        ASSERT_FALSE(spans.empty());
        // No gap wider than a mower could slip through without touching a tuft.
        EXPECT_LT(spans.front().first, -4.8f);
        EXPECT_GT(spans.back().second, 4.78f);
        // Overlapping tufts give a negative gap and pass. If one ends at 1.0, the next may start
        // at 1.15 but not at 1.25.
        for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_LT(spans[i].first - spans[i - 1].second, 0.2f);
    }
}

TEST_F(GroundSceneTest, MowingEachLaneClearsThatLaneAndNoOther) {
    for (int lane = 1; lane <= 6; ++lane) {
        SCOPED_TRACE(lane);
        // Lane 6 has no lane below it, so its count is a dummy 0 and the comparison further down
        // is skipped.
        const std::size_t below_before = lane < 6 ? tufts(lane + 1).size() : 0;
        mow_lane(lane);
        run_for(1.4);  // the drive-off cuts the last tufts; the next mower is not yet on its way
        EXPECT_TRUE(tufts(lane).empty()) << tufts(lane).size() << " tufts left";
        if (lane < 6) EXPECT_EQ(tufts(lane + 1).size(), below_before) << "the next lane is untouched";
        // The counter names the lane that is due: 2 after the first lane, 7 after the last.
        EXPECT_EQ(GroundObj::Grass_Count, lane + 1);
    }
    EXPECT_EQ(eng::try_find("Truck"), nullptr);
    EXPECT_EQ(eng::try_find("Grass"), nullptr);
    EXPECT_FALSE(playing("LawnSound"));
    // The parked mowers are out of sight behind the hedges, none left on the lawn.
    for (int lane = 1; lane <= 6; ++lane) EXPECT_GT(std::abs(mower(lane).transform().position().x), 6.9f) << lane;
}

TEST_F(GroundSceneTest, EachPieceRisesAndIsPlacedOnItsMarkAndTheLastEndsTheLevel) {
    mow_all();
    for (const std::string& name : kPieces) {
        SCOPED_TRACE(name);
        until_draggable(piece(name));
        // Read after the wait, because the piece has moved up from its loaded place by then; its
        // centre must be above -4.
        const eng::Vec3 rest = piece(name).transform().position();
        EXPECT_GT(rest.y - 1.0f, -kViewHalfHeight) << "fully in view once risen";
        // The finger stays down, so a piece that is inactive on the next line was placed by the
        // movement alone and not by a release.
        drag_piece(name, mark(name).transform().position(), 12, /*release=*/false);
        EXPECT_FALSE(piece(name).active_self()) << "placed during the drag";
        // Lifts the finger so that the next piece begins with a fresh press.
        release(mark(name).transform().position());
        step();
    }
    // Checked before any more time runs: the setting is written by the last placement, not by the
    // closing moves that follow.
    EXPECT_EQ(eng::settings().get("Lock"), 1);
    run_for(4.0);
    const eng::Vec3 next = obj("NextBtn").transform().local_position();
    EXPECT_NEAR(next.x, 3.44f, 1e-4f);
    EXPECT_NEAR(next.y, -2.23f, 1e-4f);
    for (const std::string& name : kPieces) EXPECT_FLOAT_EQ(mark(name).transform().local_scale().x, 0.5f) << name;
}

}  // namespace
