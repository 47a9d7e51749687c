#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_library.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_pictures.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Scene files that name the engine's own components, as the game's scenes do: the loader and
// the layers whose components they name, together.
class SceneManagerTest : public testing_support::EngineTest {};
class ColliderTest : public testing_support::EngineTest {};
class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        define("half", 0.5);
        define("quarter", 0.25);
    }
    // A clip of exactly `seconds`, under `name`.
    void define(const std::string& name, double seconds) {
        engine().audio().clips().define(
            name, R"({"voices": [{"wave": "sine", "freq": 440, "duration": )" + std::to_string(seconds) + "}]}");
    }
};

TEST_F(ColliderTest, SceneFileSetsTheFieldsAndFillsSizesLeftAtZero) {
    load_json(R"({"objects": [
      {"name": "Set", "components": [{"type": "BoxCollider", "center": [0.5, 0, 0], "size": [2, 3, 0.5], "isTrigger": true}]},
      {"name": "Unset", "components": [{"type": "BoxCollider"}]},
      {"name": "Flat", "components": [{"type": "BoxCollider2D", "offset": [1, 2], "size": [0, 4], "isTrigger": true}]},
      {"name": "Off", "components": [{"type": "BoxCollider", "enabled": false}]}
    ]})");
    const auto& set = obj("Set").get<eng::BoxCollider>();
    EXPECT_EQ(set.center, (eng::Vec3{0.5f, 0, 0}));
    EXPECT_EQ(set.size, (eng::Vec3{2, 3, 0.5f}));
    EXPECT_TRUE(set.is_trigger);
    // No sprite: 1 x 1, and the depth a tap target needs.
    EXPECT_EQ(obj("Unset").get<eng::BoxCollider>().size, (eng::Vec3{1, 1, 0.2f}));
    EXPECT_FALSE(obj("Unset").get<eng::BoxCollider>().is_trigger);
    const auto& flat = obj("Flat").get<eng::BoxCollider2D>();
    EXPECT_EQ(flat.offset, (eng::Vec2{1, 2}));
    EXPECT_EQ(flat.size, (eng::Vec2{1, 4}));
    // Found by their base class name too, as game code asks for "the collider".
    EXPECT_NE(obj("Set").try_get("Collider"), nullptr);
    EXPECT_NE(obj("Flat").try_get("Collider2D"), nullptr);
    EXPECT_EQ(obj("Flat").try_get("Collider"), nullptr);
    EXPECT_EQ(engine().physics().collider_count(), 3u) << "the disabled one takes no part";
}

// What a scene file says it shows as it opens: the sprites of shown objects with their scale
// along the parents and a drawn size, and the main camera's size; those of hidden ones apart.
TEST_F(SceneManagerTest, ASceneFileTellsThePicturesItOpensWith) {
    const auto data = eng::SceneLoader::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 4}]},
        {"name": "Back", "components": [{"type": "Sprite", "sprite": "frontend/select_back"}]},
        {"name": "Big", "scale": [2, -3, 1], "children": [
            {"name": "Card", "scale": [0.5, 0.5, 1], "components": [{"type": "Sprite", "sprite": "frontend/level_card", "drawSize": [3, 2]}]}]},
        {"name": "Hidden", "active": false, "children": [
            {"name": "Inside", "components": [{"type": "Sprite", "sprite": "common/star"}]}]},
        {"name": "Off", "components": [{"type": "Sprite", "sprite": "common/circle", "enabled": false}]}
    ]})", "pictures.json");
    const eng::ScenePictures pictures = eng::scene_pictures(*data);
    EXPECT_FLOAT_EQ(pictures.camera_size, 4.0f);
    ASSERT_EQ(pictures.sprites.size(), 2u);
    EXPECT_EQ(pictures.sprites[0].sprite, "frontend/select_back");
    EXPECT_FLOAT_EQ(pictures.sprites[0].scale.x, 1.0f);
    EXPECT_FLOAT_EQ(pictures.sprites[0].draw_size.x, 0.0f);
    EXPECT_EQ(pictures.sprites[1].sprite, "frontend/level_card");
    EXPECT_FLOAT_EQ(pictures.sprites[1].scale.x, 1.0f);
    EXPECT_FLOAT_EQ(pictures.sprites[1].scale.y, 1.5f) << "a mirrored scale is as big";
    EXPECT_FLOAT_EQ(pictures.sprites[1].draw_size.x, 3.0f);
    EXPECT_FLOAT_EQ(pictures.sprites[1].draw_size.y, 2.0f);
    // The hidden ones apart: made ahead for when they show, not waited for.
    ASSERT_EQ(pictures.hidden.size(), 2u);
    EXPECT_EQ(pictures.hidden[0].sprite, "common/star");
    EXPECT_EQ(pictures.hidden[1].sprite, "common/circle");
}

TEST_F(AudioSourceTest, ScenesSetTheFieldsAndOnlyPlayOnAwakeSourcesStartByThemselves) {
    load_json(R"({"objects": [
      {"name": "LawnSound", "components": [{"type": "AudioSource", "clip": "half", "loop": true, "playOnAwake": true}]},
      {"name": "TouchSound", "components": [{"type": "AudioSource", "clip": "quarter", "volume": 0.4}]},
      {"name": "Hidden", "active": false, "components": [{"type": "AudioSource", "clip": "half", "playOnAwake": true}]}
    ]})");
    step();
    auto& lawn = obj("LawnSound").get<eng::AudioSource>();
    auto& touch = obj("TouchSound").get<eng::AudioSource>();
    EXPECT_TRUE(lawn.is_playing());
    EXPECT_FALSE(touch.is_playing());
    EXPECT_FLOAT_EQ(touch.volume, 0.4f);
    EXPECT_FALSE(touch.loop);
    EXPECT_FLOAT_EQ(lawn.volume, 1.0f);
    EXPECT_EQ(engine().audio().playing(), std::vector<std::string>{"LawnSound"});

    // Showing an object plays its play-on-awake source; hiding it stops it.
    obj("Hidden").set_active(true);
    EXPECT_EQ(engine().audio().playing(), (std::vector<std::string>{"Hidden", "LawnSound"}));
    obj("LawnSound").set_active(false);
    EXPECT_FALSE(lawn.is_playing());
    lawn.play();  // a hidden source stays silent
    EXPECT_FALSE(lawn.is_playing());
    EXPECT_EQ(engine().audio().playing(), std::vector<std::string>{"Hidden"});

    // Buttons and tween completions reach sources by name.
    obj("TouchSound").send("Play");
    EXPECT_TRUE(touch.is_playing());
    obj("TouchSound").send("Stop");
    EXPECT_FALSE(touch.is_playing());
}

}  // namespace
