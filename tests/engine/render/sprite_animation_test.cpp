/*
 * Plays sprite clips against stepped 1/60 s frames and checks which frame shows, when a clip ends
 * and who is told. load_clip builds two objects: one with the sprite and its animation, one with a
 * Probe that hears the completion. Tests advance time with step, then read the sprite's name,
 * is_playing and the Probe's journal. Completion takes two paths, a method called by name on a
 * target object and an on_complete callback.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_animation.hpp"
#include "engine/core/game_object.hpp"
#include "support/core_fixture.hpp"
#include "support/probe.hpp"

using testing_support::CoreTest;
using testing_support::Probe;

namespace {

class SpriteAnimationTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // SetUp runs for each test, but a static local is set once per process, so the class is
        // registered a single time.
        static const bool registered = [] {
            eng::SpriteAnimation::reflect_class();  // "Play" and "Stop" by name
            return true;
        }();
        (void)registered;
    }
    // Three frames at 10 fps: each shows for six 1/60 s frames.
    // Made in code, so it starts (and plays on awake, unless told not to) at the next frame.
    void load_clip(bool loop, bool play_on_awake = true) {
        eng::GameObject& listener = make("Listener");
        Probe::add_to(listener, "l");
        eng::GameObject& o = make("Anim");
        // The sprite shows the first frame before the clip runs, so "f/a" alone does not prove
        // that playback started.
        o.add<eng::Sprite>().set_sprite("f/a");
        eng::SpriteAnimation& a = o.add<eng::SpriteAnimation>();
        a.frames = {"f/a", "f/b", "f/c"};
        a.fps = 10;
        a.loop = loop;
        a.play_on_awake = play_on_awake;
        a.on_complete_target = listener;
        a.on_complete_method = "Ping";
    }
    eng::Sprite& sprite() { return obj("Anim").get<eng::Sprite>(); }
    eng::SpriteAnimation& anim() { return obj("Anim").get<eng::SpriteAnimation>(); }
    int pings() {
        int n = 0;
        // Counts the Listener's pings alone: the label "l" comes from load_clip, and a Probe with
        // another label writes another prefix.
        for (const auto& j : Probe::journal()) n += j == "l.Ping";
        return n;
    }
};

TEST_F(SpriteAnimationTest, FramesFollowTheGameClock) {
    load_clip(false);
    struct Case {
        int frames_so_far;
        const char* shows;
    };
    // A frame lasts 0.1 s, six steps: after 5 steps (0.083 s) "f/a" still shows, after 6 "f/b",
    // after 12 "f/c". The counts are totals from the start and must rise, because the loop steps
    // by the difference.
    const Case cases[] = {{1, "f/a"}, {5, "f/a"}, {6, "f/b"}, {11, "f/b"}, {12, "f/c"}, {17, "f/c"}};
    int done = 0;
    for (const Case& c : cases) {
        step(c.frames_so_far - done);
        done = c.frames_so_far;
        EXPECT_EQ(sprite().sprite_name(), c.shows) << "after " << c.frames_so_far << " frames";
        EXPECT_TRUE(anim().is_playing());
    }
}

TEST_F(SpriteAnimationTest, AClipThatDoesNotLoopStopsOnItsLastFrameAndReportsOnce) {
    load_clip(false);
    int calls = 0;
    anim().on_complete = [&] { ++calls; };
    // 17 of the clip's 18 steps, one short of the end.
    step(17);
    EXPECT_EQ(pings(), 0);
    step(1);  // 0.3 s: the last frame has had its time
    EXPECT_FALSE(anim().is_playing());
    EXPECT_EQ(sprite().sprite_name(), "f/c");
    EXPECT_EQ(pings(), 1);
    EXPECT_EQ(calls, 1);
    step(60);
    EXPECT_EQ(pings(), 1);
    EXPECT_EQ(calls, 1);

    anim().play();  // again from the start
    // play rewinds at once, with no step in between.
    EXPECT_EQ(sprite().sprite_name(), "f/a");
    step(18);
    EXPECT_EQ(pings(), 2);
}

TEST_F(SpriteAnimationTest, ALoopWrapsAndNeverCompletes) {
    load_clip(true);
    step(18);
    EXPECT_EQ(sprite().sprite_name(), "f/a");
    // Ten more rounds of three frames at six steps each.
    step(6 * 3 * 10);
    EXPECT_TRUE(anim().is_playing());
    EXPECT_EQ(pings(), 0);
}

TEST_F(SpriteAnimationTest, StopHoldsTheFrameAndAHiddenObjectDoesNotAdvance) {
    load_clip(false);
    // Step 7 lies in the second frame, so the held picture differs from both the first and the
    // last.
    step(7);
    anim().stop();
    step(30);
    EXPECT_EQ(sprite().sprite_name(), "f/b");
    EXPECT_EQ(pings(), 0);

    anim().play();
    step(1);
    obj("Anim").set_active(false);
    // Had these 60 hidden steps counted, the clip would have ended and pinged.
    step(60);
    obj("Anim").set_active(true);
    step(4);
    EXPECT_EQ(sprite().sprite_name(), "f/a");  // five frames of clock so far
    EXPECT_EQ(pings(), 0);
}

TEST_F(SpriteAnimationTest, ScenesReachItByNameAndMistakesAreLogged) {
    load_clip(false, false);
    // Ten steps would have reached the second frame if the clip had started on awake.
    step(10);
    EXPECT_FALSE(anim().is_playing());
    EXPECT_EQ(sprite().sprite_name(), "f/a");
    // Found by name through the registration done in SetUp.
    obj("Anim").send("Play");
    EXPECT_TRUE(anim().is_playing());
    obj("Anim").send("Stop");
    EXPECT_FALSE(anim().is_playing());

    // Without a target the completion goes to the animation's own object.
    eng::GameObject& bare = world().create("Bare");
    bare.add<Probe>().label = "b";
    auto& a = bare.add<eng::SpriteAnimation>();
    a.frames = {"f/x"};
    a.on_complete_method = "Ping";
    step(7);
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "b.Ping"), 1);

    auto& empty = world().create("Empty").add<eng::SpriteAnimation>();
    empty.play();
    EXPECT_FALSE(empty.is_playing());
    EXPECT_TRUE(eng::log().contains("\"Empty\": a sprite animation needs frames"));
}

TEST_F(SpriteAnimationTest, ACompletionTargetThatIsGoneIsLogged) {
    load_clip(false);
    eng::destroy(obj("Listener"));
    // A full clip's time: the animation must still stop when there is nobody left to tell.
    step(18);
    EXPECT_FALSE(anim().is_playing());
    EXPECT_TRUE(eng::log().contains("completion target is gone"));
}

}  // namespace
