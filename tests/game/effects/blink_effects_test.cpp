#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/random.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/sprite.hpp"
#include "game/effects/blink_effects.hpp"
#include "support/engine_fixture.hpp"

namespace {

constexpr double kFrame = testing_support::kFrame;

class BlinkEffectsTest : public testing_support::EngineTest {
protected:
    void load_with(const std::string& effect) {
        load_json(R"({"objects": [{"name": "Marker", "components": [
            {"type": "Sprite", "sprite": "common/star", "color": [1, 1, 1, 0.5]}, {"type": ")" +
                  effect + R"("}]}]})");
    }
    float alpha() { return obj("Marker").get<eng::Sprite>().color.a; }
};

TEST_F(BlinkEffectsTest, ReadyEffectWaitsThenShowsAndHidesAFifthOfASecondEach) {
    load_with("ReadyEffect");
    step();  // starts: the colour is left as it was for the first 0.2 s
    std::string seen;
    for (int k = 1; k <= 60; ++k) {
        step();
        seen += alpha() == 0.5f ? '-' : alpha() == 1.0f ? '#' : alpha() == 0.0f ? '.' : '?';
    }
    // 12 frames are 0.2 s.
    const std::string want = std::string(11, '-') + std::string(12, '#') + std::string(12, '.') +
                             std::string(12, '#') + std::string(12, '.') + "#";
    EXPECT_EQ(seen, want);
    EXPECT_EQ(obj("Marker").get<eng::Sprite>().color, (eng::Color{1, 1, 1, 1})) << "white";
}

TEST_F(BlinkEffectsTest, BlinkEffectPhasesAreItsSeededRandomDrawsAndNeverShorterThanAFrame) {
    engine().random().seed(1);
    eng::Random mirror(1);  // the same draws, in the same order
    load_with("BlinkEffect");
    step();  // starts at time t0: clear, first phase drawn

    // Replays the routine by hand: a phase of p seconds begun at frame b ends at the first later
    // frame whose time has reached b's time + p.
    std::vector<float> phases;
    std::vector<char> want_by_frame;
    int began = 0;
    bool opaque = false;
    float phase = mirror.range(0.0f, 1.0f);
    phases.push_back(phase);
    const int frames = 600;
    for (int k = 1; k <= frames; ++k) {
        if (k > began && (k - began) * kFrame + 1e-9 >= phase) {
            opaque = !opaque;
            phase = mirror.range(0.0f, 1.0f);
            phases.push_back(phase);
            began = k;
        }
        want_by_frame.push_back(opaque ? '#' : '.');
    }
    bool tiny_phase = false;
    for (float p : phases) tiny_phase |= p < kFrame;
    ASSERT_TRUE(tiny_phase) << "seed 1 must draw a phase shorter than a frame (its fifth is 0.0001 s)";

    std::string seen, want(want_by_frame.begin(), want_by_frame.end());
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    for (int k = 1; k <= frames; ++k) {
        step();
        seen += alpha() == 1.0f ? '#' : alpha() == 0.0f ? '.' : '?';
    }
    EXPECT_EQ(seen, want);
    EXPECT_FLOAT_EQ(obj("Marker").get<game::BlinkEffect>().time, phase) << "`time` is the phase running now";
}

TEST_F(BlinkEffectsTest, HidingEndsTheBlinkAndShowingAgainDoesNotRestartIt) {
    load_with("ReadyEffect");
    step(14);  // opaque now
    ASSERT_FLOAT_EQ(alpha(), 1.0f);
    obj("Marker").set_active(false);
    step(30);
    obj("Marker").set_active(true);
    step(60);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "no routine is left to change it";
}

}  // namespace
