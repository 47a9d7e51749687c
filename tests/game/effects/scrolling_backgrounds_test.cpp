/*
 * Tests three kinds of moving backdrop: a texture offset that scrolls, a road that slides by up to
 * one tile and jumps back, and an object that drifts along its own axes. For the first two, the
 * expected value comes from a static function of the engine clock, which is first checked alone
 * against a table and then used to predict what the components show frame by frame. Materials are
 * looked up by name, so a test can read or prepare the one that a scene's renderer uses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particles.hpp"
#include "game/effects/scrolling_backgrounds.hpp"
#include "support/engine_fixture.hpp"

namespace {

using game::bgScrollling;
using game::Done_BGScroller;

// A sky whose texture scrolls, the two effects a scrolling backdrop sets going, and room for more.
const char* kSkyScene = R"({"objects": [
  {"name": "Sky", "components": [{"type": "MeshRenderer", "material": "test_sky", "size": [12, 4]},
                                 {"type": "bgScrollling", "speed": 0.25}]},
  {"name": "collision", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": true}]},
  {"name": "partical1", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": true}]}
]})";

class ScrollingBackgroundsTest : public testing_support::EngineTest {
protected:
    // Replaces the engine in the middle of a test, which restarts the clock and drops the old
    // scene. References into the old world must not be used after this call.
    void fresh_engine() {
        TearDown();
        SetUp();
    }
    float sky_offset(const char* material = "test_sky") { return eng::materials().get(material)->texture_offset().x; }
    int log_count(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the start of the line, so this is a prefix test
        // and not a search through the whole line.
        for (const std::string& line : eng::log().lines()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    bool any_error() const {
        for (const std::string& line : eng::log().lines())
            if (line.rfind("error", 0) == 0) return true;
        return false;
    }
};

// The wrapped value lies in the range from 0 up to but not including the tile. For example, 1 s at
// -0.25 with tile 1 gives -0.25, which wraps to 0.75, and 2 s at 1.5 with tile 2 gives 3, which
// wraps to 1.
TEST(ScrollingClock, OffsetAndDistanceWrapTheClockIntoOneTile) {
    struct Case {
        double t;
        float speed, tile, want;
    };
    // tile 1 is the texture offset; negative speeds wrap into the same range and run the other way.
    const std::vector<Case> cases = {
        {0.0, 0.25f, 1.0f, 0.0f},    {1.0, 0.25f, 1.0f, 0.25f},  {5.0, 0.25f, 1.0f, 0.25f},
        {1.0, -0.25f, 1.0f, 0.75f},  {4.0, -0.25f, 1.0f, 0.0f},  {0.5, 3.0f, 1.0f, 0.5f},
        {2.0, 1.5f, 2.0f, 1.0f},     {4.0, 1.5f, 2.0f, 0.0f},    {1.0, -1.5f, 2.0f, 0.5f},
        {3600.5, 1.0f, 1.0f, 0.5f},  // an hour in, the fraction is still exact
    };
    for (const Case& c : cases) {
        // The tile length also selects the function: offset_at takes no tile and works in units of
        // one, so rows with tile 1 go there and the others to distance_at.
        const float got = c.tile == 1.0f ? bgScrollling::offset_at(c.t, c.speed)
                                         : Done_BGScroller::distance_at(c.t, c.speed, c.tile);
        EXPECT_NEAR(got, c.want, 1e-5) << "t " << c.t << " speed " << c.speed << " tile " << c.tile;
        EXPECT_GE(got, 0.0f);
        EXPECT_LT(got, c.tile);
    }
}

TEST_F(ScrollingBackgroundsTest, SkyOffsetFollowsTheGameClockTheSameInTwoRuns) {
    std::vector<float> first, second;
    // Both runs start from a new engine, so equal lists mean that the offset depends on nothing
    // left over from the first run.
    for (std::vector<float>* run : {&first, &second}) {
        fresh_engine();
        load_json(kSkyScene);
        for (int f = 0; f < 150; ++f) {
            step();
            run->push_back(sky_offset());
            ASSERT_NEAR(run->back(), bgScrollling::offset_at(engine().time().time, 0.25f), 1e-6) << "frame " << f;
        }
    }
    EXPECT_EQ(first, second);
    // 150 frames are 2.5 s, and at 0.25 a second the offset reaches about 0.625 without wrapping.
    EXPECT_GT(*std::max_element(first.begin(), first.end()), 0.5f);  // it really moved
}

TEST_F(ScrollingBackgroundsTest, ALateScrollerShowsTheSamePhaseAsAnEarlyOne) {
    load_json(R"({"objects": [
      {"name": "Early", "components": [{"type": "MeshRenderer", "material": "test_early"},
                                       {"type": "bgScrollling", "speed": 0.4}]},
      {"name": "Late", "active": false, "components": [{"type": "MeshRenderer", "material": "test_late"},
                                                       {"type": "bgScrollling", "speed": 0.4}]},
      {"name": "collision", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "partical1", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}
    ]})");
    // The late object stays inactive for 47 frames. If its offset counted from its own start, it
    // would trail the early one by about 0.31, so equality shows that both read the shared clock.
    step(47);
    obj("Late").set_active(true);
    step(2);  // it starts, then updates
    for (int f = 0; f < 30; ++f) {
        step();
        EXPECT_FLOAT_EQ(sky_offset("test_late"), sky_offset("test_early")) << "frame " << f;
    }
}

TEST_F(ScrollingBackgroundsTest, SkyWritesOneLogLinePerFrameAndSetsItsEffectsGoing) {
    load_json(kSkyScene);
    step(12);
    // Twelve steps give twelve lines, so the frame in which the component starts writes one too.
    EXPECT_EQ(log_count("X1 :"), 12);
    // A stream with default formatting rounds to six significant digits, and the logged number has
    // to match that text exactly.
    std::ostringstream shown;
    shown << sky_offset();
    EXPECT_EQ(eng::log().lines().back(), "X1 :" + shown.str());
    for (const char* name : {"collision", "partical1"}) {
        auto& p = obj(name).get<eng::ParticleSystem>();
        EXPECT_EQ(p.sorting_order, 50) << name;
        // Both systems were loaded with playOnAwake off, so it is the scroller that started them.
        EXPECT_TRUE(p.is_playing()) << name;
    }
    EXPECT_FALSE(any_error());
}

TEST_F(ScrollingBackgroundsTest, DisablingPutsBackTheOffsetTheMaterialHadAtStart) {
    auto sky = std::make_shared<eng::Material>("test_saved");
    sky->set_texture_offset({0.3f, 0.6f});
    // Registered before the scene is loaded, so that the renderer finds this very material under
    // its name and the test can watch it through its own pointer.
    eng::materials().put(sky);
    load_json(R"({"objects": [
      {"name": "Sky", "components": [{"type": "MeshRenderer", "material": "test_saved"},
                                     {"type": "bgScrollling", "speed": 0.1}]},
      {"name": "collision", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
      {"name": "partical1", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}
    ]})");
    step(20);
    EXPECT_EQ(sky->texture_offset().y, 0.0f);  // written as (x, 0), not added to
    // After 20 frames at 0.1 a second the offset is only about 0.03, well away from the saved 0.3.
    EXPECT_NE(sky->texture_offset().x, 0.3f);
    obj("Sky").set_active(false);
    // No step lies between the deactivation and this check, so the offset must be restored within
    // set_active itself.
    EXPECT_FLOAT_EQ(sky->texture_offset().x, 0.3f);
    EXPECT_FLOAT_EQ(sky->texture_offset().y, 0.6f);
    step();  // hidden: nothing writes it again
    EXPECT_FLOAT_EQ(sky->texture_offset().x, 0.3f);
}

TEST_F(ScrollingBackgroundsTest, MissingBackdropEffectIsReportedAndTheSkyStillScrolls) {
    load_json(R"({"objects": [
      {"name": "Sky", "components": [{"type": "MeshRenderer", "material": "test_sky"},
                                     {"type": "bgScrollling", "speed": 0.25}]}
    ]})");
    step(30);
    // Neither effect object is in the scene. The log must name the missing one, and the scrolling
    // must go on regardless.
    EXPECT_TRUE(eng::log().contains("collision"));
    EXPECT_NEAR(sky_offset(), bgScrollling::offset_at(engine().time().time, 0.25f), 1e-6);
}

TEST_F(ScrollingBackgroundsTest, RoadMovesLeftFromItsStartAndJumpsBackByOneTile) {
    std::vector<float> first, second;
    for (std::vector<float>* run : {&first, &second}) {
        fresh_engine();
        load_json(R"({"objects": [{"name": "Road", "position": [1, -2, 0.5],
          "components": [{"type": "Done_BGScroller", "scrollSpeed": 2, "tileSizeZ": 3}]}]})");
        for (int f = 0; f < 200; ++f) {
            step();
            const eng::Vec3 p = obj("Road").transform().position();
            const float d = Done_BGScroller::distance_at(engine().time().time, 2.0f, 3.0f);
            // The distance is subtracted from the starting x of 1, so the road stays above -2 and
            // never quite reaches a full tile from its start. The y and z of the scene are kept.
            ASSERT_NEAR(p.x, 1.0f - d, 1e-5) << "frame " << f;
            ASSERT_FLOAT_EQ(p.y, -2.0f);
            ASSERT_FLOAT_EQ(p.z, 0.5f);
            ASSERT_GT(p.x, 1.0f - 3.0f);
            run->push_back(p.x);
        }
    }
    EXPECT_EQ(first, second);
    int jumps = 0;
    // The road moves left, so x falls from frame to frame and a rise can only be a wrap. About
    // 6.67 units are covered, which passes 3 and 6.
    for (std::size_t i = 1; i < first.size(); ++i) jumps += first[i] > first[i - 1] ? 1 : 0;
    EXPECT_EQ(jumps, 2);  // 200 frames at 2 a second over a 3-unit tile: it wraps twice
}

TEST_F(ScrollingBackgroundsTest, TileSizeThatIsNotPositiveIsAnErrorNotACrash) {
    for (const char* tile : {"0", "-2"}) {
        fresh_engine();
        load_json(std::string(R"({"objects": [{"name": "Road", "position": [1, -2, 0],
          "components": [{"type": "Done_BGScroller", "scrollSpeed": 2, "tileSizeZ": )") + tile + "}]}]}");
        // Thirty frames run but exactly one error is expected, so the report must not repeat in
        // each frame. It has to name both the object and the field.
        step(30);
        int errors = 0;
        for (const std::string& line : eng::log().lines())
            if (line.rfind("error", 0) == 0) {
                ++errors;
                EXPECT_NE(line.find("Road"), std::string::npos) << line;
                EXPECT_NE(line.find("tileSizeZ"), std::string::npos) << line;
            }
        EXPECT_EQ(errors, 1) << "tile " << tile;
        const eng::Vec3 p = obj("Road").transform().position();
        // The road keeps its starting position; a wrap by a zero tile could otherwise put a NaN
        // into the transform.
        EXPECT_FLOAT_EQ(p.x, 1.0f) << "tile " << tile;
        EXPECT_TRUE(std::isfinite(p.x));
    }
}

TEST_F(ScrollingBackgroundsTest, ScrollScriptMovesAlongItsOwnAxes) {
    struct Case {
        const char* fields;
        float turn;
        eng::Vec3 per_second;
    };
    const std::vector<Case> cases = {
        {"", 0, {-3, 0, 0}},                                        // the defaults: 3 a second to its left
        {R"(, "speed": [2, 1], "direction": [1, -1])", 0, {2, -1, 0}},
        {"", 90, {0, -3, 0}},                                       // turned a quarter: its left is down
    };
    for (const Case& c : cases) {
        fresh_engine();
        load_json(std::string(R"({"objects": [{"name": "Cloud", "rotation": [0, 0, )") + std::to_string(c.turn) +
                  R"(], "components": [{"type": "ScrollScript")" + c.fields + "}]}]}");
        step(60);
        const eng::Vec3 p = obj("Cloud").transform().position();
        // Measured against the engine clock. At 3 units a second one frame is 0.05 units, so the
        // tolerance of 0.001 would expose a single frame skipped or counted twice.
        const float t = static_cast<float>(engine().time().time);
        EXPECT_NEAR(p.x, c.per_second.x * t, 1e-3) << c.fields << " turn " << c.turn;
        EXPECT_NEAR(p.y, c.per_second.y * t, 1e-3) << c.fields << " turn " << c.turn;
    }
}

}  // namespace
