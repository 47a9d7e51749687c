/*
 * Steps an engine and then counts, reads or draws the particles of systems loaded from scene JSON.
 * Emission tests follow bursts and rates over time, control tests use play, stop, clear, hiding
 * and child systems, and value tests compare motion, size and colour with worked figures.
 * ParticlesDrawTest paints the engine onto an offscreen canvas and sorts the pixels by colour.
 * Tests that need a fresh engine destroy the old one before making the next, and references into
 * the old scene end with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/screenshot.hpp"
#include "support/engine_fixture.hpp"

using testing_support::EngineTest;

namespace {

class ParticlesTest : public EngineTest {
protected:
    // One system on "Fx" with the given extra fields, e.g. R"("burstCount": 5)".
    eng::ParticleSystem& load_system(const std::string& fields) {
        // The fields are pasted in after a comma, so there must be at least one, without outer
        // braces. The reference returned is to a component of the loaded scene and lasts no longer
        // than that scene.
        load_json(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", )" + fields + "}]}]}");
        return obj("Fx").get<eng::ParticleSystem>();
    }
};

TEST_F(ParticlesTest, EmitsTheBurstAndTheRateOverTheDuration) {
    struct Case {
        const char* what;
        const char* fields;
        double seconds;
        std::size_t alive;
    };
    // Lifetimes are long so every particle emitted is still counted.
    const Case cases[] = {
        {"burst only", R"("burstCount": 12, "emissionRate": 0, "lifetime": 9)", 0.5, 12},
        {"rate, half way", R"("emissionRate": 10, "duration": 1, "lifetime": 9)", 0.5, 5},
        {"rate, whole cycle", R"("emissionRate": 10, "duration": 1, "lifetime": 9)", 1.0, 10},
        {"rate stops with the cycle", R"("emissionRate": 10, "duration": 1, "lifetime": 9)", 2.0, 10},
        {"burst and rate", R"("burstCount": 5, "emissionRate": 20, "duration": 0.5, "lifetime": 9)", 1.0, 15},
        {"looping bursts", R"("burstCount": 3, "emissionRate": 0, "duration": 0.5, "loop": true, "lifetime": 9)", 1.2, 9},
        {"looping rate", R"("emissionRate": 4, "duration": 0.5, "loop": true, "lifetime": 9)", 2.0, 8},
        {"capped", R"("burstCount": 50, "maxParticles": 20, "lifetime": 9)", 0.1, 20},
        {"cap frees up as particles die",
         R"("burstCount": 50, "emissionRate": 0, "maxParticles": 3, "lifetime": 0.25, "duration": 0.5, "loop": true)", 1.6, 3},
    };
    // Looping bursts come at 0, 0.5 and 1.0 within 1.2 seconds, so 3 x 3 = 9. Burst and rate give
    // 5 + 20 x 0.5 = 15, as emission ends with the cycle. The last case is read at 1.6, after the
    // burst at 1.5 and before its particles die at 1.75.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine_.reset();  // one engine at a time: the old one must go before the next is current
        engine_ = std::make_unique<eng::Engine>(config(), eng::desktop::install());
        eng::ParticleSystem& ps = load_system(c.fields);
        run_for(c.seconds);
        EXPECT_EQ(ps.particle_count(), c.alive);
    }
}

TEST_F(ParticlesTest, IsPlayingUntilTheLastParticleOfABurstHasDied) {
    eng::ParticleSystem& ps =
        load_system(R"("burstCount": 8, "emissionRate": 0, "duration": 0.2, "lifetime": 0.5, "playOnAwake": false)");
    EXPECT_FALSE(ps.is_playing());
    ps.play();
    EXPECT_TRUE(ps.is_playing());
    // The burst is out as soon as play() returns, without a step in between.
    EXPECT_EQ(ps.particle_count(), 8u);
    // At 0.3 seconds the 0.2 second cycle is over but the 0.5 second lives are not; at 0.55 both
    // are.
    run_for(0.3);
    EXPECT_FALSE(ps.is_emitting());
    EXPECT_TRUE(ps.is_playing()) << "the burst is still in the air";
    run_for(0.25);
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_FALSE(ps.is_playing());
}

TEST_F(ParticlesTest, LifetimeVariationShortensLivesButNeverLengthensThem) {
    eng::ParticleSystem& ps = load_system(R"("burstCount": 100, "emissionRate": 0, "lifetime": 1, "lifetimeVariation": 0.5)");
    // Variation 0.5 spreads the lives between 0.5 and 1 second: none may have ended by 0.49, some
    // but not all by 0.79, and all by 1.04. The middle check relies on there being many particles.
    run_for(0.49);
    EXPECT_EQ(ps.particle_count(), 100u);
    run_for(0.3);
    EXPECT_GT(ps.particle_count(), 0u);
    EXPECT_LT(ps.particle_count(), 100u);
    run_for(0.25);
    EXPECT_EQ(ps.particle_count(), 0u);
}

TEST_F(ParticlesTest, StopEndsPlayingAtOnceWhileAliveParticlesLiveOut) {
    eng::ParticleSystem& ps = load_system(R"("emissionRate": 30, "loop": true, "lifetime": 0.5)");
    run_for(1.0);
    // This count is the ceiling after the stop: particles may die from then on, but none may be
    // born.
    const std::size_t before = ps.particle_count();
    ASSERT_GT(before, 0u);
    ps.stop();
    EXPECT_FALSE(ps.is_playing()) << "a spray that was let go can be started again right away";
    step();
    EXPECT_GT(ps.particle_count(), 0u);
    EXPECT_LE(ps.particle_count(), before);
    run_for(0.5);
    EXPECT_EQ(ps.particle_count(), 0u);
    ps.play();
    run_for(0.2);
    EXPECT_TRUE(ps.is_emitting());
    EXPECT_GT(ps.particle_count(), 0u);
}

TEST_F(ParticlesTest, PlayWhileEmittingKeepsTheCycleAndPlayAfterItBurstsAgain) {
    eng::ParticleSystem& ps =
        load_system(R"("burstCount": 4, "emissionRate": 0, "duration": 0.5, "lifetime": 5, "playOnAwake": false)");
    ps.play();
    // The second call falls inside the running cycle and adds nothing, so the count is 4 and not
    // 8.
    ps.play();
    EXPECT_EQ(ps.particle_count(), 4u);
    // 0.6 seconds is past the 0.5 second cycle but well within the 5 second lives, so the next
    // burst adds to the first: 4 + 4 = 8.
    run_for(0.6);
    EXPECT_FALSE(ps.is_emitting());
    ps.play();  // a second task done quickly: a second burst over the first
    EXPECT_EQ(ps.particle_count(), 8u);
    ps.clear();
    EXPECT_EQ(ps.particle_count(), 0u);
}

TEST_F(ParticlesTest, PlayReachesChildSystemsButNotHiddenOnes) {
    load_json(R"({"objects": [{"name": "Reward", "components": [{"type": "ParticleSystem", "burstCount": 3, "emissionRate": 0, "playOnAwake": false}],
      "children": [
        {"name": "Sparkles", "components": [{"type": "ParticleSystem", "burstCount": 5, "emissionRate": 0, "playOnAwake": false}],
         "children": [{"name": "Glitter", "components": [{"type": "ParticleSystem", "burstCount": 2, "emissionRate": 0, "playOnAwake": false}]}]},
        {"name": "Off", "active": false, "components": [{"type": "ParticleSystem", "burstCount": 7, "emissionRate": 0, "playOnAwake": false}]}
      ]}]})");
    auto& reward = obj("Reward").get<eng::ParticleSystem>();
    auto& sparkles = obj("Reward/Sparkles").get<eng::ParticleSystem>();
    auto& glitter = obj("Reward/Sparkles/Glitter").get<eng::ParticleSystem>();
    auto& off = obj("Reward/Off").get<eng::ParticleSystem>();

    // With false the call stays on this system; without an argument it goes down the tree as well,
    // through Sparkles to Glitter.
    reward.play(false);
    EXPECT_EQ(reward.particle_count(), 3u);
    EXPECT_FALSE(sparkles.is_playing());

    // A fresh start needs both calls: clear() removes the particles, and stop() ends the cycle,
    // during which another play() would add no burst.
    reward.clear();
    reward.stop();
    reward.play();
    EXPECT_EQ(reward.particle_count(), 3u);
    EXPECT_EQ(sparkles.particle_count(), 5u);
    EXPECT_EQ(glitter.particle_count(), 2u);
    EXPECT_FALSE(off.is_playing());

    // Stop and clear reach down the tree as play does, which is checked on the grandchild.
    reward.stop();
    EXPECT_FALSE(glitter.is_playing());
    reward.clear();
    EXPECT_EQ(glitter.particle_count(), 0u);
}

TEST_F(ParticlesTest, PlayByNameFromASceneButton) {
    load_json(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "burstCount": 6, "emissionRate": 0, "playOnAwake": false}]}]})");
    obj("Fx").send("Play");
    EXPECT_EQ(obj("Fx").get<eng::ParticleSystem>().particle_count(), 6u);
    obj("Fx").send("Stop");
    EXPECT_FALSE(obj("Fx").get<eng::ParticleSystem>().is_playing());
}

TEST_F(ParticlesTest, HidingClearsAndShowingPlaysOnAwakeAgain) {
    eng::ParticleSystem& ps = load_system(R"("burstCount": 10, "emissionRate": 0, "lifetime": 5)");
    step();
    EXPECT_EQ(ps.particle_count(), 10u);
    obj("Fx").set_active(false);
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_FALSE(ps.is_playing());
    ps.play();
    EXPECT_FALSE(ps.is_playing()) << "a hidden system shows nothing, so it does not play";
    obj("Fx").set_active(true);
    // 10 and not 20: neither the burst from before the hiding nor the play() made while hidden
    // adds to the new one.
    EXPECT_EQ(ps.particle_count(), 10u);
}

TEST_F(ParticlesTest, ParticlesFlyWithSpeedGravityAndChangeColourAndSizeOverLife) {
    eng::ParticleSystem& ps = load_system(
        R"("burstCount": 1, "emissionRate": 0, "lifetime": 1, "startSpeed": 2, "direction": 0, "spreadAngle": 0,
           "gravity": 4, "startSize": 0.2, "endSize": 0.6, "startColor": "#ff0000ff", "endColor": "#0000ff00")");
    // The first burst was born where the object stood when the scene loaded. Clearing and stopping
    // lets play() send out a new one from the moved position.
    obj("Fx").transform().set_position({1, 1, 0});
    ps.clear();
    ps.stop();
    ps.play();
    run_for(0.5);
    ASSERT_EQ(ps.particle_count(), 1u);
    const eng::Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.pos.x, 1 + 2 * 0.5, 1e-3);
    EXPECT_NEAR(p.pos.y, 1 - 0.5 * 4 * 0.5 * 0.5, 0.05);  // 1/60 s steps: close to the exact fall
    // Half way through a 1 second life, size and colour are half way between their ends: (0.2 +
    // 0.6) / 2 = 0.4, and alpha goes from 1 to 0.5.
    EXPECT_NEAR(ps.size_of(p), 0.4f, 1e-3);
    const eng::Color c = ps.color_of(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-3);
    EXPECT_NEAR(c.b, 0.5f, 1e-3);
    EXPECT_NEAR(c.a, 0.5f, 1e-3);
}

TEST_F(ParticlesTest, ColourKeysOverLifeAreEvenlySpaced) {
    eng::ParticleSystem& ps = load_system(
        R"("burstCount": 1, "emissionRate": 0, "lifetime": 1, "colorOverLife": ["#ffffffff", "#ff0000ff", "#ff000000"])");
    // This is a copy, so its age can be set without touching the system. With a life of 1 second,
    // the age is also the fraction of life gone.
    eng::Particle p = ps.particles().at(0);
    struct Case {
        float age;
        eng::Color want;
    };
    // Three keys split life into two equal spans. At 0.25 the colour is half way from white to
    // red, so green is 0.5; at 0.75 it is half way from red to clear red, so alpha is 0.5.
    const Case cases[] = {{0, {1, 1, 1, 1}}, {0.25f, {1, 0.5f, 0.5f, 1}}, {0.5f, {1, 0, 0, 1}}, {0.75f, {1, 0, 0, 0.5f}},
                          {1, {1, 0, 0, 0}}};
    for (const Case& c : cases) {
        p.age = c.age;
        const eng::Color got = ps.color_of(p);
        EXPECT_NEAR(got.g, c.want.g, 1e-4) << c.age;
        EXPECT_NEAR(got.a, c.want.a, 1e-4) << c.age;
    }
}

TEST_F(ParticlesTest, TheEmitterTurnsTheDirectionAndScalesTheBurst) {
    load_json(R"({"objects": [{"name": "Holder", "rotation": [0, 0, 90], "scale": [2, 2, 1], "children": [
        {"name": "Fx", "components": [{"type": "ParticleSystem", "burstCount": 1, "emissionRate": 0, "startSpeed": 1,
                                        "direction": 0, "spreadAngle": 0, "startSize": 0.5}]}]}]})");
    auto& ps = obj("Holder/Fx").get<eng::ParticleSystem>();
    // The particle is read before any step, so its velocity is the one it was born with. The
    // parent's scale of 2 doubles the speed from 1 to 2 and the size from 0.5 to 1.
    ASSERT_EQ(ps.particle_count(), 1u);
    const eng::Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.vel.x, 0.0f, 1e-4);
    EXPECT_NEAR(p.vel.y, 2.0f, 1e-4) << "turned a quarter to point up, twice as fast";
    EXPECT_NEAR(ps.size_of(p), 1.0f, 1e-4);
}

TEST_F(ParticlesTest, TheSameSeedReplaysTheSameBurst) {
    const char* scene = R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "burstCount": 20,
        "emissionRate": 15, "lifetime": 2, "lifetimeVariation": 0.5, "startSpeed": 4, "speedVariation": 0.5,
        "emitterRadius": 0.5, "gravity": 3, "spin": 180, "shape": "confetti",
        "palette": ["#ff5a5f", "#ffd23f", "#3bceac"]}]}]})";
    // The particles are returned by value, because the engine that owns them is destroyed at the
    // start of the next run.
    auto run = [&](std::uint32_t seed) {
        eng::EngineConfig c = config();
        c.seed = seed;
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>(c, eng::desktop::install());
        load_json(scene);
        step(30);
        return obj("Fx").get<eng::ParticleSystem>().particles();
    };
    const auto a = run(7), b = run(7), other = run(8);
    ASSERT_EQ(a.size(), b.size());
    // More than the 20 of the burst means that the emission rate has added some too, so the
    // comparison covers both ways of being born.
    ASSERT_GT(a.size(), 20u);
    // A different number of particles is already a difference. Otherwise one differing position is
    // enough, and the index is checked below because the other run may hold fewer.
    bool all_same = true, any_differs = other.size() != a.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        all_same = all_same && a[i].pos == b[i].pos && a[i].vel == b[i].vel && a[i].tint == b[i].tint &&
                   a[i].life == b[i].life && a[i].rotation == b[i].rotation;
        if (i < other.size()) any_differs = any_differs || !(a[i].pos == other[i].pos);
    }
    EXPECT_TRUE(all_same);
    EXPECT_TRUE(any_differs) << "another seed gives another burst";
}

TEST_F(ParticlesTest, PaletteColoursAreTheOnlyColoursBornAndBadEntriesAreReported) {
    eng::ParticleSystem& ps =
        load_system(R"("burstCount": 60, "emissionRate": 0, "palette": ["#ff0000", "#00ff00", "nope"])");
    EXPECT_TRUE(eng::log().contains("palette colour \"nope\""));
    int red = 0, green = 0;
    // The entry "nope" is left out of the choice: red and green together make up all 60, which
    // leaves no room for a third colour or an untinted particle.
    for (const eng::Particle& p : ps.particles()) {
        red += p.tint == eng::Color{1, 0, 0, 1};
        green += p.tint == eng::Color{0, 1, 0, 1};
    }
    EXPECT_EQ(red + green, 60);
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
}

// Draws the engine's picture offscreen, as a screenshot does, and counts what the burst painted.
class ParticlesDrawTest : public ParticlesTest {
protected:
    struct Counts {
        int red = 0, yellow = 0, other = 0;  // not counting the black background
    };
    Counts draw(const std::string& shot = "") {
        canvas_.render(engine());
        // Kept beside the build's assets for people to look at.
        if (!shot.empty()) (void)canvas_.save_png(std::string(PLAYGROUND_ASSETS_DIR) + "/../" + shot + ".png", nullptr);
        Counts n;
        for (int y = 0; y < canvas_.height(); ++y)
            for (int x = 0; x < canvas_.width(); ++x) {
                const eng::Color p = canvas_.pixel(x, y);
                // Near-black counts as background. The outline #2b2d42 stays above the limit,
                // since 0x2b is 43 and 43 / 255 is about 0.17, so outline pixels land in other.
                if (p.r < 0.15f && p.g < 0.15f && p.b < 0.15f) continue;
                // The two green ranges leave a gap between 0.35 and 0.6, so orange and blended
                // edge pixels fall into other instead of swelling either count.
                if (p.r > 0.6f && p.g < 0.35f && p.b < 0.35f)
                    ++n.red;
                else if (p.r > 0.6f && p.g > 0.6f && p.b < 0.45f)
                    ++n.yellow;
                else
                    ++n.other;
            }
        return n;
    }
    // Held by the fixture and not by the engine, so it outlives the engines that a test replaces.
    eng::OffscreenCanvas canvas_{600, 400};
    static constexpr const char* kCamera =
        R"({"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "background": "#000000"}]})";
};

TEST_F(ParticlesDrawTest, ABurstOfStarsAndConfettiPaintsItsColours) {
    for (const char* shape : {"star", "confetti", "circle", "square"}) {
        SCOPED_TRACE(shape);
        engine_.reset();  // one engine at a time: the old one must go before the next is current
        engine_ = std::make_unique<eng::Engine>(config(), eng::desktop::install());
        ASSERT_TRUE(canvas_.ok()) << canvas_.error();
        load_json(std::string(R"({"objects": [)") + kCamera + R"(,
          {"name": "Fx", "components": [{"type": "ParticleSystem", "burstCount": 40, "emissionRate": 0, "startSpeed": 6,
            "speedVariation": 0.7, "drag": 1.5, "gravity": 2, "spin": 360, "lifetime": 2, "startSize": 0.5,
            "endSize": 0.4, "shape": ")" + shape + R"(",
            "palette": ["#e8262c", "#ffd000"], "outline": "#2b2d42"}]}]})");
        auto& ps = obj("Fx").get<eng::ParticleSystem>();
        // Drawn before any step, while the pieces have not yet flown apart and cover one another.
        // This is the baseline for the later check that the painted area grows.
        const Counts before = draw();
        step(20);
        const Counts after = draw(std::string("particles_") + shape);
        EXPECT_GT(before.red + before.yellow, 0);
        EXPECT_GT(after.red, 400) << "red pieces";
        EXPECT_GT(after.yellow, 400) << "yellow pieces";
        EXPECT_GT(after.red + after.yellow, before.red + before.yellow) << "the burst spreads out";
        ps.clear();
        // With no particles left only background may remain, so a render must not keep anything
        // from the one before.
        const Counts none = draw();
        EXPECT_EQ(none.red + none.yellow + none.other, 0);
    }
}

TEST_F(ParticlesDrawTest, FadedOutParticlesPaintNothing) {
    load_json(std::string(R"({"objects": [)") + kCamera + R"(,
      {"name": "Fx", "components": [{"type": "ParticleSystem", "burstCount": 30, "emissionRate": 0,
        "startColor": "#e8262c00", "endColor": "#e8262c00", "startSize": 0.6, "endSize": 0.6}]}]})");
    // The burst is alive here, but its alpha is 00 at both ends of life, so no age of it can show.
    const Counts n = draw();
    EXPECT_EQ(n.red + n.yellow + n.other, 0);
}

TEST_F(ParticlesDrawTest, PictureParticlesAreTintedByTheirPalette) {
    ASSERT_TRUE(canvas_.ok()) << canvas_.error();
    load_json(std::string(R"({"objects": [)") + kCamera + R"(,
      {"name": "Fx", "components": [{"type": "ParticleSystem", "burstCount": 12, "emissionRate": 0, "startSpeed": 4,
        "lifetime": 2, "startSize": 0.8, "endSize": 0.8, "sprite": "common/particle_star", "palette": ["#e8262c"]}]}]})");
    step(15);
    const Counts c = draw("particles_sprite");
    EXPECT_GT(c.red, 500) << "white stars tinted red";
    EXPECT_EQ(c.yellow, 0);
}

// The task reward as the levels place it: stars with a confetti child, over the sky.
TEST_F(ParticlesDrawTest, ARewardBurstAndItsChildShowInTheScreenshot) {
    ASSERT_TRUE(canvas_.ok()) << canvas_.error();
    load_json(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "background": "#5bc0eb"}]},
      {"name": "Reward", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 24,
          "emissionRate": 0, "shape": "star", "startSpeed": 9, "speedVariation": 0.6, "drag": 1.5, "spin": 200,
          "lifetime": 1.4, "lifetimeVariation": 0.3, "startSize": 0.7, "endSize": 0.3, "colorOverLife": ["#ffffff", "#ffffff", "#ffffff00"],
          "palette": ["#ffd23f", "#ffffff"], "outline": "#2b2d42", "sortingOrder": 60}],
        "children": [{"name": "Confetti", "components": [{"type": "ParticleSystem", "playOnAwake": false,
          "burstCount": 60, "emissionRate": 0, "shape": "confetti", "startSpeed": 10, "speedVariation": 0.7,
          "drag": 1.8, "gravity": 3, "spin": 400, "lifetime": 1.8, "startSize": 0.45, "endSize": 0.35,
          "palette": ["#f25f5c", "#ff85c0", "#9b5de5", "#7bd65a", "#2e86de", "#ff9f1c"], "sortingOrder": 61}]}]}]})");
    auto not_sky = [&] {
        canvas_.render(engine());
        int n = 0;
        for (int y = 0; y < canvas_.height(); ++y)
            for (int x = 0; x < canvas_.width(); ++x) {
                const eng::Color p = canvas_.pixel(x, y);
                // The three constants are the background #5bc0eb as fractions: 0x5b is 91, and 91
                // / 255 = 0.357. The summed difference has to pass 0.15, so small rounding still
                // counts as sky.
                n += std::fabs(p.r - 0.357f) + std::fabs(p.g - 0.753f) + std::fabs(p.b - 0.922f) > 0.15f;
            }
        return n;
    };
    EXPECT_EQ(not_sky(), 0);
    // Neither system plays on awake, which is why the sky was empty above. This one call on the
    // parent starts the confetti child too.
    obj("Reward").get<eng::ParticleSystem>().play();
    step(20);
    const Counts c = draw("particles_reward");
    EXPECT_GT(c.yellow, 300) << "the stars";
    EXPECT_GT(c.red, 100) << "the tomato confetti";
    EXPECT_GT(not_sky(), 4000);
    std::string error;
    EXPECT_TRUE(eng::save_screenshot(engine(), std::string(PLAYGROUND_ASSETS_DIR) + "/../particles_reward_1200.png", &error))
        << error;
    // The 20 steps and these 2 seconds together outlast the longest life, the confetti's 1.8
    // seconds.
    run_for(2.0);
    EXPECT_EQ(not_sky(), 0) << "every piece has gone";
}

}  // namespace
