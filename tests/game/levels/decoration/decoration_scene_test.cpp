/*
 * Checks the shipped decoration scene as data and then plays it through. The first tests compare
 * what the scene file holds with what the code expects of it: object names, button handlers,
 * matching stickers and marks, and tray colours. The later ones send presses and drags through the
 * pointer and look at the result. Every test starts with the scene loaded and one frame stepped;
 * the tests about colours restart the engine, because they need another run or another scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../common/level_kit.hpp"
#include "decor_kit.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/base/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/ray.hpp"
#include "engine/core/camera.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/rate_popup.hpp"
#include "game/levels/decoration/decor_drag.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/touch_button.hpp"
#include "support/pointer.hpp"

namespace {

using game::DecorObj;

// The names serve for both halves of a pair, "Stickers/Star" and "Marks/PStar", and their order is
// the order of play in the last test. The present's garland is not among them, since it is shown
// by a tap and not dragged.
const std::vector<std::string> kStickers{"Flag", "Star", "Heart", "Flower", "Balloons"};
const std::string kTrays = "Playground/CandyShop/Trays";
// Half sizes in world units, measured from the origin: a picture 15 wide and 10 high, a ratio of
// 1.5.
constexpr float kViewHalfWidth = 7.5f, kViewHalfHeight = 5.0f;

// The real "Decoration" scene, played the way a child plays it.
class DecorationSceneTest : public decor_test::DecorTest {
protected:
    // The base SetUp comes first because it clears the static level state, which has to be done
    // before the scene's controller starts.
    void SetUp() override {
        DecorTest::SetUp();
        load_scene("Decoration");
        step();
    }
    // This overload hides the one by index from DecorTest, so stickers are addressed by name
    // throughout this class.
    eng::GameObject& sticker(const std::string& name) { return obj("Stickers/" + name); }
    eng::GameObject& mark(const std::string& name) { return obj("Marks/P" + name); }
    // `margin` is the half size to keep inside the picture. A button at x 4.24 with margin 0.7
    // reaches 4.94, well within 7.5. Depth is ignored, and the camera is taken to look at the
    // origin.
    static bool in_view(eng::Vec3 p, float margin) {
        return std::abs(p.x) + margin <= kViewHalfWidth && std::abs(p.y) + margin <= kViewHalfHeight;
    }
    // The scene names its handlers as strings, so the compiler cannot notice a renamed method;
    // this comparison does.
    void expect_button(const std::string& path, const std::string& handler) {
        const auto& button = obj(path).get<game::TouchButton>();
        EXPECT_EQ(button.targetObject.get(), &obj("Controller")) << path;
        EXPECT_EQ(button.TouchUp, handler) << path;
    }
};

TEST_F(DecorationSceneTest, TheSceneObjectsTheCodeNamesAreThere) {
    EXPECT_EQ(obj("FinalParticles").child_count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(obj("FinalParticles").child(i).try_get<eng::ParticleSystem>(), nullptr);
    EXPECT_EQ(obj("TaskSounds").child_count(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(obj("TaskSounds").child(i).try_get<eng::AudioSource>(), nullptr);
    for (const char* name : {"ParSound", "TouchSound"}) EXPECT_NE(obj(name).try_get<eng::AudioSource>(), nullptr);
    EXPECT_NE(obj("RateSettings").try_get<eng::RatePopupSettings>(), nullptr);

    expect_button("Decor", "DecorComp");
    expect_button("NextBtn/Replay", "OnReplayBtn");
    expect_button("NextBtn/Home", "OnHomeBtn");
    expect_button("HomeBtn", "gohome");
    EXPECT_EQ(controller().Decor.get(), &obj("Garland"));
    EXPECT_FALSE(obj("Garland").active_self());
    // The 1.0 allows for the buttons' extent to the left of their parent, so the parent itself
    // must stand beyond x 8.5.
    EXPECT_GT(obj("NextBtn").transform().position().x - 1.0f, kViewHalfWidth) << "off-screen until the end";
}

TEST_F(DecorationSceneTest, SixDecorationsInAllEachStickerWithAClearMarkInView) {
    int stickers = 0;
    for (eng::GameObject* s : obj("Stickers").children()) {
        SCOPED_TRACE(s->name());
        ++stickers;
        EXPECT_NE(s->try_get<game::DecorDrag>(), nullptr);
        // The world box includes the object's scale, so this measures the area a finger really
        // meets and not the size written on the collider.
        const eng::Aabb box = s->get<eng::BoxCollider>().world_box().bounds();
        EXPECT_GE(box.max.x - box.min.x, 1.2f) << "big enough for a small finger";
        EXPECT_GE(box.max.y - box.min.y, 1.2f);
        eng::GameObject& m = mark(s->name());
        EXPECT_FLOAT_EQ(m.get<eng::Sprite>().color.a, 0.0f);
        EXPECT_TRUE(in_view(m.transform().position(), 0.5f));
        EXPECT_FLOAT_EQ(m.transform().position().z, s->transform().position().z) << "distance counts depth";
        // Placing a sticker hides it and turns its mark opaque, so the mark is what the child sees
        // from then on. A different scale or sprite would show as a jump at that moment.
        EXPECT_EQ(m.transform().lossy_scale(), s->transform().lossy_scale()) << "it looks the same once stuck";
        EXPECT_EQ(m.get<eng::Sprite>().sprite_name(), s->get<eng::Sprite>().sprite_name());
    }
    // The stickers are counted in the scene and not taken from kStickers. An extra or missing one
    // would leave the level's total out of step with what can be placed.
    EXPECT_EQ(stickers + 1, DecorObj::kDecorations) << "the stickers and the present";
}

TEST_F(DecorationSceneTest, EachColourChosenWhileRepairingShowsItsOwnTray) {
    const std::size_t colours = obj(kTrays).child_count();
    // With a single tray the loop could not tell a chosen tray from one that is simply shown.
    ASSERT_GE(colours, 2u);
    for (std::size_t chosen = 0; chosen < colours; ++chosen) {
        SCOPED_TRACE(chosen);
        restart();
        // The colour has to be set between the restart, which resets the game state, and the load,
        // after which the level picks its tray.
        game::GameManager::Instance().ColorTray = static_cast<int>(chosen);
        load_scene("Decoration");
        step();
        for (std::size_t i = 0; i < colours; ++i) EXPECT_EQ(obj(kTrays).child(i).active_self(), i == chosen) << i;
    }
}

// The repair level's colour button n stores n - 1; the cart here must wear that same colour.
TEST_F(DecorationSceneTest, TheCartWearsTheColourOfTheRepairLevelsButtonInTheSameOrder) {
    // The colours are copied out by value, because the restart below destroys the engine that
    // holds these objects.
    std::vector<eng::Color> coats;
    for (eng::GameObject* coat : obj(kTrays).children()) coats.push_back(coat->get<eng::Sprite>().color);

    restart();
    engine().scenes().read_build_list();
    engine().scenes().load_now("Repairing");
    std::vector<std::pair<int, eng::Color>> buttons;
    world().for_each([&](eng::GameObject& o) {
        if (auto* b = o.try_get<game::TouchButton>(); b && b->TouchUp == "ColorBucket_Click")
            buttons.emplace_back(b->ObjectNumber, o.get<eng::Sprite>().color);
    });
    // The walk over the world promises no useful order, so the buttons are sorted by number before
    // they are paired with the trays.
    std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // This has to be fatal, since the loop indexes both lists with one counter.
    ASSERT_EQ(buttons.size(), coats.size());
    for (std::size_t i = 0; i < coats.size(); ++i) {
        // Button 1 pairs with tray 0, button 2 with tray 1. The check also catches gaps and
        // duplicates: numbers 1 and 3 would fail at the second step.
        EXPECT_EQ(buttons[i].first, static_cast<int>(i) + 1);
        EXPECT_EQ(buttons[i].second, coats[i]) << "colour " << i + 1;
    }
}

TEST_F(DecorationSceneTest, WhileThePromptShowsBoxcolCoversEverythingThatTakesAPress) {
    eng::BoxCollider& cover = obj("boxcol").get<eng::BoxCollider>();
    EXPECT_FALSE(cover.enabled()) << "the level starts open when the prompt is not due";
    // The cover is switched on by hand, so the test does not depend on what makes the prompt due.
    cover.set_enabled(true);
    for (const std::string& name : kStickers) {
        const eng::Vec3 at = sticker(name).transform().position();
        const auto hits = eng::physics().raycast_all(eng::screen_ray(*eng::Camera::main(), testing_support::screen_of(at)).value());
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().object, obj("boxcol").id()) << name;
    }
    // The star is led to its own mark, a move that would count as a decoration if the press got
    // through.
    drag(sticker("Star"), mark("Star").transform().position());
    EXPECT_EQ(DecorObj::Drag_Count, 0);
    tap(obj("Decor"));
    EXPECT_EQ(DecorObj::Drag_Count, 0);
}

TEST_F(DecorationSceneTest, PlayedToTheEndTheEndButtonsComeInClearOfEverything) {
    for (const std::string& name : kStickers) {
        SCOPED_TRACE(name);
        // The finger stays down after the last move, so the checks below show that reaching the
        // mark is enough and no release is needed.
        drag(sticker(name), mark(name).transform().position(), 12, /*release=*/false);
        EXPECT_FALSE(sticker(name).active_self()) << "placed during the drag";
        EXPECT_FLOAT_EQ(mark(name).get<eng::Sprite>().color.a, 1.0f);
        testing_support::release_at(mark(name).transform().position());
        // The release gets a frame of its own before the next sticker is pressed.
        step();
    }
    // Five of the six decorations are done and the sheet is still there; the tap on the present is
    // the sixth and takes it away.
    EXPECT_TRUE(obj("Bar").active_self());
    tap(obj("Decor"));
    EXPECT_TRUE(obj("Garland").active_self());
    EXPECT_FALSE(obj("Bar").active_self());
    // Leaves time for the end buttons to travel in from outside the picture.
    run_for(4.0);
    const eng::Vec3 next = obj("NextBtn").transform().local_position();
    EXPECT_NEAR(next.x, 4.24f, 1e-4f);
    EXPECT_NEAR(next.y, -0.29f, 1e-4f);
    for (const char* path : {"NextBtn/Replay", "NextBtn/Home"}) {
        const eng::Vec3 at = obj(path).transform().position();
        EXPECT_TRUE(in_view(at, 0.7f)) << path;
        const auto hits = eng::physics().raycast_all(eng::screen_ray(*eng::Camera::main(), testing_support::screen_of(at)).value());
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().object, obj(path).id()) << path << " is the first thing under the finger";
    }
    // rfind with position 0 can match at the very start of the line and nowhere else, so a line
    // that mentions "error: " further on does not fail the test.
    for (const std::string& line : eng::log().lines()) EXPECT_EQ(line.rfind("error: ", 0), std::string::npos) << line;
}

}  // namespace
