#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/tween/easing.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "support/engine_fixture.hpp"

namespace {

using eng::EaseType;
using eng::Loop;

constexpr double kFrame = testing_support::kFrame;

// Where an effect's tween should have its object `t` seconds after the effect started.
double expected_at(double t, double from, double to, double half, EaseType ease, Loop loop) {
    double frac = 0;
    if (loop == Loop::PingPong) {
        const double p = std::fmod(t, 2 * half) / half;
        frac = p <= 1 ? p : 2 - p;
    } else if (loop == Loop::Repeat) {
        frac = std::fmod(t, half) / half;
    } else {
        frac = std::min(1.0, t / half);
    }
    return from + (to - from) * eng::ease(ease, static_cast<float>(frac));
}

class TweenEffectsTest : public testing_support::EngineTest {
protected:
    void fresh_engine() {
        TearDown();
        SetUp();
    }
    // Adds a component by its registered name, as a scene or the game's code would.
    eng::Component* add_by_name(eng::GameObject& o, const std::string& type) {
        const eng::ClassInfo* info = eng::registry().find(type);
        if (!info || !info->create) throw std::runtime_error("no class " + type);
        auto c = info->create();
        eng::Component* raw = c.get();
        eng::attach_component(o, std::move(c), typeid(*raw));
        return raw;
    }
    // An object at (1, 2, 0), scale 1, no turn, to which the effect is added at run time.
    eng::GameObject& subject() {
        load_json(R"({"objects": [{"name": "Subject", "position": [1, 2, 0]},
                                  {"name": "Watcher", "position": [1, 2, 0]}]})");
        step();
        return obj("Subject");
    }
};

struct EffectCase {
    const char* effect;
    std::function<float(const eng::Transform&)> read;
    std::function<float(const eng::Transform&)> untouched;  // an axis the effect must leave alone
    double from, to, half;  // half: seconds of one way (the whole cycle for a loop)
    EaseType ease;
    Loop loop;
};

float scale_x(const eng::Transform& t) { return t.local_scale().x; }
float scale_y(const eng::Transform& t) { return t.local_scale().y; }
float scale_z(const eng::Transform& t) { return t.local_scale().z; }
float pos_x(const eng::Transform& t) { return t.local_position().x; }
float pos_y(const eng::Transform& t) { return t.local_position().y; }
float turn_z(const eng::Transform& t) { return t.local_euler().z; }
float turn_x(const eng::Transform& t) { return t.local_euler().x; }

TEST_F(TweenEffectsTest, EachEffectRunsItsTweenFromTheCurrentValue) {
    const std::vector<EffectCase> cases = {
        {"selectEffect", scale_x, scale_z, 1.0, 1.1, 0.7, EaseType::EaseInOutSine, Loop::PingPong},
        {"selectEffect", scale_y, scale_z, 1.0, 1.1, 0.7, EaseType::EaseInOutSine, Loop::PingPong},
        {"ScaleBtnEffect", scale_x, scale_z, 1.0, 1.02, 0.5, EaseType::EaseOutElastic, Loop::PingPong},
        // Towards the absolute 0.98: 0.02 at 0.1 a second is 0.2 s each way.
        {"ArrowEffect", scale_x, scale_y, 1.0, 0.98, 0.2, EaseType::Linear, Loop::PingPong},
        {"ButtonEffect", turn_z, turn_x, 0.0, 7.0, 7.0 / 30.0, EaseType::Linear, Loop::PingPong},
        {"HandMove", pos_y, pos_x, 2.0, 1.9, 0.1 / 0.15, EaseType::Linear, Loop::PingPong},
        {"HandRight", pos_x, pos_y, 1.0, 0.9, 0.1 / 0.15, EaseType::Linear, Loop::PingPong},
        {"DownArrowEffect", pos_y, pos_x, 2.0, 1.8, 0.5, EaseType::EaseOutSine, Loop::PingPong},
        {"LeftArrowEffect", pos_x, pos_y, 1.0, 1.2, 0.5, EaseType::EaseOutSine, Loop::PingPong},
        // -1080 from 0 is taken as -720 (more than 180 below is raised by 360, once): 16 s a turn.
        {"LoopRotate", turn_z, turn_x, 0.0, -720.0, 16.0, EaseType::Linear, Loop::Repeat},
    };
    for (const EffectCase& c : cases) {
        fresh_engine();
        eng::GameObject& o = subject();
        const float untouched_before = c.untouched(o.transform());
        ASSERT_NO_THROW(add_by_name(o, c.effect)) << c.effect;
        step();  // the effect starts: its tween's clock begins with this frame
        double worst = 0;
        for (int k = 0; k <= static_cast<int>(2.5 * std::min(c.half, 1.0) / kFrame); ++k) {
            if (k > 0) step();
            const double want = expected_at(k * kFrame, c.from, c.to, c.half, c.ease, c.loop);
            worst = std::max(worst, std::abs(c.read(obj("Subject").transform()) - want));
        }
        EXPECT_LT(worst, 1e-4 * std::max(1.0, std::abs(c.to - c.from)) + 1e-5) << c.effect;
        EXPECT_FLOAT_EQ(c.untouched(obj("Subject").transform()), untouched_before) << c.effect;
        EXPECT_EQ(eng::tween::count(obj("Subject")), 1u) << c.effect;
    }
}

TEST_F(TweenEffectsTest, SelectEffectPulsesBetweenOneAndOnePointOneSevenTenthsEachWay) {
    eng::GameObject& o = subject();
    o.add<game::selectEffect>();
    step();
    float lo = 9, hi = 0;
    int peak_frame = 0;
    for (int k = 1; k <= 84; ++k) {
        step();
        const float x = obj("Subject").transform().local_scale().x;
        if (x > hi) {
            hi = x;
            peak_frame = k;
        }
        lo = std::min(lo, x);
    }
    EXPECT_NEAR(hi, 1.1f, 1e-5);
    EXPECT_NEAR(lo, 1.0f, 1e-5);
    EXPECT_EQ(peak_frame, 42) << "0.7 s up";
    EXPECT_NEAR(obj("Subject").transform().local_scale().x, 1.0f, 1e-5) << "and 0.7 s down";
}

TEST_F(TweenEffectsTest, SecondSelectEffectReplacesThePulseFromTheScaleAtThatMoment) {
    eng::GameObject& o = subject();
    o.add<game::selectEffect>();
    step();
    step(21);  // a quarter of the way through the cycle: halfway up
    const float base = obj("Subject").transform().local_scale().x;
    ASSERT_NEAR(base, 1.05f, 1e-3);
    obj("Subject").add<game::selectEffect>();
    step();  // it starts
    EXPECT_EQ(eng::tween::count(obj("Subject")), 1u) << "the new pulse replaced the old one";
    float hi = 0;
    for (int k = 0; k < 90; ++k) {
        step();
        hi = std::max(hi, obj("Subject").transform().local_scale().x);
    }
    // The old pulse moved the scale on by one more frame before the new one began.
    EXPECT_NEAR(hi, base + 0.1f, 3e-3);
    EXPECT_GT(hi, 1.12f);
}

TEST_F(TweenEffectsTest, RemovingTheEffectLeavesItsPulseOnTheObject) {
    eng::GameObject& o = subject();
    auto& effect = o.add<game::selectEffect>();
    step();
    eng::destroy(effect);
    step(21);
    EXPECT_EQ(obj("Subject").try_get<game::selectEffect>(), nullptr);
    EXPECT_NEAR(obj("Subject").transform().local_scale().x, 1.05f, 1e-3);
}

TEST_F(TweenEffectsTest, EffectOfAHiddenObjectActsWhenFirstShownFromWhereItIsThen) {
    load_json(R"({"objects": [{"name": "Arrow", "active": false, "position": [0, 0, 0],
                               "components": [{"type": "DownArrowEffect"}]}]})");
    step(5);
    obj("Arrow").transform().set_position({3, 1, 0});  // placed before it is shown
    obj("Arrow").set_active(true);
    step();  // starts now
    step(30);
    EXPECT_NEAR(obj("Arrow").transform().position().y, 0.8f, 1e-4) << "0.2 below where it was shown";
    EXPECT_NEAR(obj("Arrow").transform().position().x, 3.0f, 1e-5);
}

TEST_F(TweenEffectsTest, RotationTurnsFiveDegreesAtOnceThenSpinsSlowlyForMinutesAndStops) {
    eng::GameObject& o = subject();
    o.add<game::Rotation>();
    step();
    EXPECT_FLOAT_EQ(obj("Subject").transform().local_euler().z, 5.0f) << "the first turn, before the tween moves";
    run_for(1.0);
    EXPECT_NEAR(obj("Subject").transform().local_euler().z, 5.0f - 20.0f, 0.01f) << "20 degrees a second, clockwise";
    // -15000 from 5 is raised by 360 once: 14645 degrees at 20 a second is 732.25 s.
    run_for(730.0);
    EXPECT_TRUE(eng::tween::is_running(obj("Subject")));
    run_for(2.0);
    EXPECT_FALSE(eng::tween::is_running(obj("Subject")));
    EXPECT_FLOAT_EQ(obj("Subject").transform().local_euler().z, -14640.0f);
}

}  // namespace
