/*
 * Switches sprites between opaque and fully transparent white in endless coroutines, one with a
 * fixed beat and one with random phases. Each co_await hands control back to the engine, so the
 * loops never hold up a frame.
 */
#include "game/effects/blink_effects.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/sprite.hpp"

namespace game {
namespace {
// Both colours set all four channels, so any tint the sprite had is lost at the first change.
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kClear{1, 1, 1, 0};
}  // namespace

void ReadyEffect::start() { start_routine(Blink(), "ReadyEffect.Blink"); }

eng::Routine ReadyEffect::Blink() {
    for (;;) {
        co_await eng::seconds(0.2);
        // The sprite is looked up after every wait, so no reference is held across one.
        get<eng::Sprite>().color = kWhite;
        co_await eng::seconds(0.2);
        get<eng::Sprite>().color = kClear;
    }
}

void BlinkEffect::start() { start_routine(Blink(), "BlinkEffect.Blink"); }

eng::Routine BlinkEffect::Blink() {
    for (;;) {
        get<eng::Sprite>().color = kClear;
        time = eng::random().range(0.0f, 1.0f);
        co_await eng::seconds(time);
        get<eng::Sprite>().color = kWhite;
        time = eng::random().range(0.0f, 1.0f);
        co_await eng::seconds(time);
    }
}

void ReadyEffect::reflect_class() { eng::registry().add<ReadyEffect>("ReadyEffect"); }

void BlinkEffect::reflect_class() { eng::registry().add<BlinkEffect>("BlinkEffect").field("time", &BlinkEffect::time); }

}  // namespace game
