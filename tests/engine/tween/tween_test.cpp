/*
 * Tests the tween system through the calls a game makes: start a tween, run frames, then look at
 * the transform, the count of tweens and the journal of the Probe component. Tweens belong to the
 * object they animate, wait out their delay, and take their start value when they begin. Ends are
 * checked to the frame: run to one frame before, see the tween still running, step once, see it
 * done with the target set. Completions are sent by method name, so a Probe or a registered class
 * has to be there to receive them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_system.hpp"
#include "tween_fixture.hpp"
#include "support/probe.hpp"

using testing_support::kFrame;
using testing_support::Probe;

namespace {

// Its completion method starts a tween on another object, as the splash chain does.
class Chainer : public eng::Component {
public:
    // Dereferenced in Next without a check, so a test must set it before the first tween
    // completes.
    eng::ObjectRef next;
    // Keeps the frame number of the call, so a test can tell that the completion came in the very
    // frame the first tween ended.
    std::uint64_t chained_in_frame = 0;
    void Next() {
        chained_in_frame = eng::time().frame;
        eng::tween::move_to(*next, {.to = {.x = 1}, .time = 0.5f});
    }
    // Makes Next callable by name, which is how a completion reaches it. SetUp calls this for each
    // test, but the static local lets the registration happen only once in the process.
    static void register_class() {
        static const bool done = [] {
            eng::registry().add<Chainer>("TweenTestChainer").method("Next", &Chainer::Next);
            return true;
        }();
        (void)done;
    }
};

// Starts a pulse on its own object, as the highlight effects do.
class Pulser : public eng::Component {
public:
    // Names only x and y, so the pulse must leave the z scale alone.
    void start() override {
        eng::tween::scale_to(game_object(), {.to = {1.1f, 1.1f}, .time = 0.7f, .ease = "easeInOutSine",
                                             .loop = eng::Loop::PingPong});
    }
};

class TweenTest : public tween_test::TweenLevelTest {
protected:
    void SetUp() override {
        TweenLevelTest::SetUp();
        Chainer::register_class();
    }
    eng::GameObject& make(const std::string& name, eng::GameObject* parent = nullptr) {
        return world().create(name, parent);
    }
    // Created on first use and then cached, so tests without completions get no extra object. A
    // test that destroys the object must clear controller_ itself, or the next call would return a
    // dangling reference.
    Probe& controller() {
        if (!controller_) {
            controller_ = &make("Controller").add<Probe>();
            controller_->label = "ctl";
        }
        return *controller_;
    }
    // Matches whole entries, arguments included: a method that takes a number is found as
    // "ctl.Take(0)", not as "ctl.Take".
    static int count(const std::string& entry) {
        const auto& j = Probe::journal();
        return static_cast<int>(std::count(j.begin(), j.end(), entry));
    }
    // True if a line in the log starts with "error:". Tests use it both ways: to see that a
    // mistake was reported and that a normal run stays quiet.
    static bool has_error() {
        const auto& lines = eng::log().lines();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("error:", 0) == 0; });
    }
    Probe* controller_ = nullptr;
};

// The local x, which equals the world x only for objects without a parent.
float x_of(const eng::GameObject& o) { return o.transform().local_position().x; }

// --- duration from speed ------------------------------------------------------------------

struct SpeedCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* what;
    eng::TweenProperty property;
    eng::Vec3 start;
    eng::Axes to;
    float speed;
    // The whole vector, so the axes that the tween does not name are checked to be unchanged as
    // well.
    eng::Vec3 end;
    int frames;  // distance / speed at 60 frames a second
};

class TweenSpeed : public TweenTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TweenSpeed, DurationIsDistanceOverSpeed) {
    const SpeedCase& c = GetParam();
    eng::GameObject& o = make("O");
    eng::Transform& t = o.transform();
    const eng::TweenParams spec{.to = c.to, .speed = c.speed};
    // The start value is set before the tween is asked for, since distance and duration are worked
    // out from it.
    switch (c.property) {
        case eng::TweenProperty::Position: t.set_local_position(c.start), eng::tween::move_to(o, spec); break;
        case eng::TweenProperty::Rotation: t.set_local_euler(c.start), eng::tween::rotate_to(o, spec); break;
        case eng::TweenProperty::Scale: t.set_local_scale(c.start), eng::tween::scale_to(o, spec); break;
    }
    auto value = [&] {
        return c.property == eng::TweenProperty::Position   ? t.local_position()
               : c.property == eng::TweenProperty::Rotation ? t.local_euler()
                                                            : t.local_scale();
    };
    // Stops one frame early: a duration too short by a frame fails here, one too long by a frame
    // fails after the next step.
    step(c.frames - 1);
    EXPECT_TRUE(eng::tween::is_running(o));
    EXPECT_NE(value(), c.end);
    step();
    EXPECT_FALSE(eng::tween::is_running(o));
    EXPECT_EQ(value(), c.end);  // the last frame sets the target exactly
}

// Frames are distance / speed * 60. The first move covers the 3-4-5 diagonal, not each axis by
// itself: 5 / 2.5 = 2 s, or 120 frames. The scale covers 0.02 / 0.1 = 0.2 s, or 12 frames, and the
// rock 3 / 10 = 0.3 s, or 18 frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenSpeed,
    ::testing::Values(
        SpeedCase{"move3_4_5", eng::TweenProperty::Position, {0, 0, 7}, {.x = 3, .y = 4}, 2.5f, {3, 4, 7}, 120},
        SpeedCase{"arrowScale", eng::TweenProperty::Scale, {1, 1, 1}, {.x = 0.98f}, 0.1f, {0.98f, 1, 1}, 12},
        SpeedCase{"logoRock", eng::TweenProperty::Rotation, {0, 0, 0}, {.z = 3}, 10, {0, 0, 3}, 18},
        // Degrees per second count after the rotation rule: 720 degrees, not 1080.
        SpeedCase{"spinWrapped", eng::TweenProperty::Rotation, {0, 0, 0}, {.z = -1080}, 360, {0, 0, -720}, 120}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(TweenTest, SpeedAndStartValueAreTakenWhenTheDelayEnds) {
    eng::GameObject& o = make("O");
    eng::tween::move_to(o, {.to = {.x = 4}, .speed = 2, .delay = 0.5f});
    run_for(0.25);
    o.transform().set_local_position({3, 0, 0});  // moved by other code while the tween waits
    run_for(0.25);
    EXPECT_FLOAT_EQ(x_of(o), 3.0f);  // begun this frame, not moved yet
    step();
    EXPECT_NEAR(x_of(o), 3.0f + 2.0f * kFrame, 1e-5);  // from 3 at 2 units a second: 0.5 s, not 2 s
    // The step above and the one below make up the two frames left out here, so the move takes 0.5
    // s in all from the frame it began.
    run_for(0.5 - 2 * kFrame);
    EXPECT_TRUE(eng::tween::is_running(o));
    step();
    EXPECT_FALSE(eng::tween::is_running(o));
    EXPECT_FLOAT_EQ(x_of(o), 4.0f);
}

TEST_F(TweenTest, UnnamedAxesAreLeftToOtherCode) {
    eng::GameObject& o = make("O");
    eng::tween::move_to(o, {.to = {.x = 2}, .time = 1});
    run_for(0.5);
    // Writes x back as it stands and changes only y and z; the tween must carry these through its
    // remaining frames instead of restoring its own start values.
    o.transform().set_local_position({x_of(o), 5, 6});
    run_for(0.5);
    EXPECT_EQ(o.transform().local_position(), (eng::Vec3{2, 5, 6}));
}

TEST_F(TweenTest, WorldMoveOfAChildLandsOnTheWorldPointLocalMoveOnTheLocalOne) {
    eng::GameObject& parent = make("P");
    parent.transform().set_local_position({10, 0, 0});
    eng::GameObject& a = make("A", &parent);
    eng::GameObject& b = make("B", &parent);
    eng::tween::move_to(a, {.to = {.x = 1, .y = 2}, .time = 0.5f});
    eng::tween::move_local_to(b, {.to = {.x = 1, .y = 2}, .time = 0.5f});
    run_for(0.5);
    // With the parent at x = 10, A has to reach a local x of -9 to stand at world x = 1.
    EXPECT_EQ(a.transform().position(), (eng::Vec3{1, 2, 0}));
    // The same numbers taken as local: B ends at world x = 11.
    EXPECT_EQ(b.transform().local_position(), (eng::Vec3{1, 2, 0}));
}

// --- easing and loops ----------------------------------------------------------------------

TEST_F(TweenTest, EasingShapesTheMoveAndAnUnknownNameRunsLinear) {
    eng::GameObject& quad = make("Quad");
    eng::GameObject& typo = make("Typo");
    eng::tween::move_to(quad, {.to = {.x = 1}, .time = 1, .ease = "easeOutQuad"});
    eng::tween::move_to(typo, {.to = {.x = 1}, .time = 1, .ease = "easeOutWobble"});
    // Checked before a frame has run: the unknown name is reported when the tween is asked for,
    // not when it begins.
    EXPECT_TRUE(has_error());
    run_for(0.5);
    // easeOutQuad at half time is 1 - 0.5 * 0.5 = 0.75, clearly apart from the 0.5 of the linear
    // fallback.
    EXPECT_NEAR(x_of(quad), 0.75f, 1e-5);
    EXPECT_NEAR(x_of(typo), 0.5f, 1e-5);
}

struct LoopCase {
    const char* what;
    eng::Loop loop;
    const char* ease;
    // Seconds since the tween was started; a lap lasts one second.
    double at;
    float x;
};

class TweenLoop : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// A completion is asked for although a loop has no end, so that a call sent at the end of a lap
// would be caught.
TEST_P(TweenLoop, RunsForeverAndNeverCompletes) {
    const LoopCase& c = GetParam();
    eng::GameObject& o = make("O");
    controller();
    eng::tween::move_to(o, {.to = {.x = 1}, .time = 1, .ease = c.ease, .loop = c.loop, .on_complete = "Ping",
                            .on_complete_target = controller().game_object()});
    run_for(c.at);
    EXPECT_NEAR(x_of(o), c.x, 1e-4);
    EXPECT_TRUE(eng::tween::is_running(o));
    EXPECT_EQ(count("ctl.Ping"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TweenLoop,
    ::testing::Values(LoopCase{"loopFirstLap", eng::Loop::Repeat, "linear", 0.25, 0.25f},
                      LoopCase{"loopRestartsFromTheStart", eng::Loop::Repeat, "linear", 1.25, 0.25f},
                      LoopCase{"loopManyLapsLater", eng::Loop::Repeat, "linear", 7.75, 0.75f},
                      LoopCase{"pingPongOut", eng::Loop::PingPong, "linear", 0.25, 0.25f},
                      LoopCase{"pingPongBack", eng::Loop::PingPong, "linear", 1.25, 0.75f},
                      LoopCase{"pingPongBackAtTheStart", eng::Loop::PingPong, "linear", 2.0, 0.0f},
                      LoopCase{"pingPongOutAgain", eng::Loop::PingPong, "linear", 2.25, 0.25f},
                      // The way back plays the curve backwards: at 1.5 s it stands where it stood at 0.5 s.
                      LoopCase{"pingPongEasedBack", eng::Loop::PingPong, "easeInQuad", 1.5, 0.25f}),
    [](const auto& info) { return std::string(info.param.what); });

// --- replacement ---------------------------------------------------------------------------

TEST_F(TweenTest, ADelayedTweenReplacesTheRunningOneOnlyWhenItBegins) {
    eng::GameObject& o = make("O");
    controller();
    eng::tween::move_to(o, {.to = {.x = 10}, .time = 1, .on_complete = "Ping",
                            .on_complete_target = controller().game_object()});
    eng::tween::scale_to(o, {.to = {.x = 2}, .time = 2});  // another property: untouched throughout
    eng::tween::move_to(o, {.to = {.x = -5}, .time = 1, .delay = 0.5f, .on_complete = "Take",
                            .on_complete_target = controller().game_object()});
    run_for(0.25);
    EXPECT_NEAR(x_of(o), 2.5f, 1e-4);  // the first move still runs during the delay
    // A tween still waiting out its delay is counted too: two moves and the scale.
    EXPECT_EQ(eng::tween::count(o), 3u);
    run_for(0.25);
    const float begun_at = x_of(o);
    EXPECT_EQ(eng::tween::count(o), 2u);  // the second move has begun and the first is gone
    // The first move covers 10 units a second, so one frame before half time it stood at 10 * 29 /
    // 60 = 4.83. Staying below 5 shows that it no longer moved the object in the frame it was
    // replaced.
    EXPECT_GT(begun_at, 4.8f);
    EXPECT_LT(begun_at, 5.0f);
    run_for(0.5);
    EXPECT_NEAR(x_of(o), (begun_at - 5.0f) / 2.0f, 1e-4);  // halfway from where the first one left it
    run_for(0.5);
    EXPECT_FLOAT_EQ(x_of(o), -5.0f);
    EXPECT_EQ(count("ctl.Ping"), 0);  // a replaced tween never completes
    EXPECT_EQ(count("ctl.Take(0)"), 1);
    // Scale runs from 1 to 2 in 2 s, so 1.5 s give 1 + 0.75, undisturbed by the moves being
    // swapped.
    EXPECT_NEAR(o.transform().local_scale().x, 1.75f, 1e-4);  // 1.5 s of its 2 s
}

TEST_F(TweenTest, LocalAndWorldMovesAreTheSamePropertyAndTheNewestWins) {
    eng::GameObject& o = make("O");
    eng::tween::move_to(o, {.to = {.x = 10}, .time = 1});
    run_for(0.5);
    // Names only y, yet it ends the x move as well: a tween is replaced as a whole property, not
    // axis by axis.
    eng::tween::move_local_to(o, {.to = {.y = 3}, .time = 0.5f});
    run_for(0.5);
    EXPECT_EQ(eng::tween::count(o), 0u);
    EXPECT_NEAR(x_of(o), 5.0f, 1e-4);  // the x move stopped where it was replaced
    EXPECT_FLOAT_EQ(o.transform().local_position().y, 3.0f);
}

// --- pause, resume, stop --------------------------------------------------------------------

TEST_F(TweenTest, PauseResumeAndStopActOnEveryTweenOfTheObjectOnly) {
    eng::GameObject& o = make("O");
    eng::GameObject& other = make("Other");
    controller();
    const eng::ObjectRef ctl = controller().game_object();
    eng::tween::move_to(o, {.to = {.x = 1}, .time = 1, .on_complete = "Ping", .on_complete_target = ctl});
    // The delay is chosen to span the pause: 0.25 s pass before it and the last 0.5 s after
    // resuming.
    eng::tween::scale_to(o, {.to = {.x = 3}, .time = 1, .delay = 0.75f});
    eng::tween::move_to(other, {.to = {.x = 1}, .time = 1});
    run_for(0.25);
    eng::tween::pause_all(o);
    // Longer than anything left to run on either object, so a tween that ignored the pause would
    // have finished by now.
    run_for(1.0);
    EXPECT_NEAR(x_of(o), 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 1.0f);  // the delay does not run out while paused
    EXPECT_EQ(eng::tween::count(o), 2u);
    EXPECT_FALSE(eng::tween::is_running(other));  // its own tween ran to the end

    // A tween started while paused runs: pausing is of the tweens there were.
    eng::tween::rotate_to(o, {.to = {.z = 90}, .time = 0.5f});
    eng::tween::resume_all(o);
    run_for(0.5);
    EXPECT_NEAR(x_of(o), 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(o.transform().local_euler().z, 90.0f);
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 1.0f);  // its delay just ran out

    // Stops the move in mid run and also the scale that has only just begun; neither may change
    // the object in the second that follows.
    eng::tween::stop_all(o);
    EXPECT_FALSE(eng::tween::is_running(o));
    run_for(1.0);
    EXPECT_NEAR(x_of(o), 0.75f, 1e-4);  // left where it stood
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 1.0f);
    EXPECT_EQ(count("ctl.Ping"), 0);  // stopping sends no completion
}

// --- hidden objects ------------------------------------------------------------------------

TEST_F(TweenTest, NothingAdvancesWhileTheObjectIsHidden) {
    eng::GameObject& parent = make("Parent");
    eng::GameObject& o = make("O", &parent);
    eng::GameObject& late = make("Late", &parent);
    controller();
    eng::tween::move_local_to(o, {.to = {.x = 1}, .time = 1, .on_complete = "Ping",
                                  .on_complete_target = controller().game_object()});
    // Begins only if the delay is held back with the object: the 2 s spent hidden are longer than
    // its delay and move together.
    eng::tween::move_local_to(late, {.to = {.x = 1}, .time = 0.5f, .delay = 0.5f});
    run_for(0.25);
    // The object's own active flag is not touched, so the system has to look at the parents as
    // well.
    parent.set_active(false);  // hidden through its parent
    run_for(2.0);
    EXPECT_NEAR(x_of(o), 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(x_of(late), 0.0f);
    EXPECT_EQ(count("ctl.Ping"), 0);
    parent.set_active(true);
    run_for(0.5);
    EXPECT_NEAR(x_of(o), 0.75f, 1e-4);
    EXPECT_NEAR(x_of(late), 0.5f, 1e-4);  // 0.25 s of its delay ran before hiding, 0.25 s after
    // The move has 0.25 s left, so this runs beyond its end: x must stay at 1 and the completion
    // must come only once.
    run_for(0.5);
    EXPECT_FLOAT_EQ(x_of(o), 1.0f);
    EXPECT_EQ(count("ctl.Ping"), 1);
    EXPECT_FLOAT_EQ(x_of(late), 1.0f);
}

// --- the rotation rule ---------------------------------------------------------------------

struct RotationCase {
    const char* what;
    // The starting angle, the angle asked for, and the angle at which the object really ends, all
    // in degrees about z.
    float from, target, lands;
};

class TweenRotationRule : public TweenTest, public ::testing::WithParamInterface<RotationCase> {};

// Looks at the halfway angle as well as the end, because two angles a full turn apart look alike
// but are reached by turning different ways.
TEST_P(TweenRotationRule, TargetIsBroughtWithinHalfATurnOnce) {
    const RotationCase& c = GetParam();
    eng::GameObject& o = make("O");
    o.transform().set_local_euler({0, 0, c.from});
    eng::tween::rotate_to(o, {.to = {.z = c.target}, .time = 1});
    run_for(0.5);
    EXPECT_NEAR(o.transform().local_euler().z, (c.from + c.lands) / 2.0f, 1e-2);  // it turns towards `lands`
    run_for(0.5);
    EXPECT_FLOAT_EQ(o.transform().local_euler().z, c.lands);
}

// A target more than 180 degrees away is moved by one full turn, once, however far off it is:
// -15000 becomes -14640 and no nearer. From 10 to 200 is 190 degrees, so it lands on 200 - 360 =
// -160; from 350 to 10 it goes on to 370. A distance of exactly 180 stays as it is, on both sides.
INSTANTIATE_TEST_SUITE_P(Cases, TweenRotationRule,
                         ::testing::Values(RotationCase{"minus1080", 0, -1080, -720},
                                           RotationCase{"minus15000", 0, -15000, -14640},
                                           RotationCase{"within", 0, 170, 170},
                                           RotationCase{"exactlyHalfBelow", 0, -180, -180},
                                           RotationCase{"exactlyHalfAbove", 0, 180, 180},
                                           RotationCase{"justAbove", 10, 200, -160},
                                           RotationCase{"justBelow", 350, 10, 370}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(TweenTest, RotationRuleUsesTheAngleAtTheBeginAndNotRotateBy) {
    eng::GameObject& o = make("O");
    eng::GameObject& spun = make("Spun");
    // Were the rule applied now, from angle 0, the target would turn into 200 - 360 = -160. It has
    // to wait for the delay to end.
    eng::tween::rotate_to(o, {.to = {.z = 200}, .time = 0.5f, .delay = 0.5f});
    // Two full turns, which the rule would shorten: a relative rotation is taken as given.
    eng::tween::rotate_by(spun, {.to = {.z = 720}, .time = 0.5f});
    run_for(0.25);
    o.transform().set_local_euler({0, 0, 100});  // from 100, 200 is within half a turn
    run_for(0.75);
    EXPECT_FLOAT_EQ(o.transform().local_euler().z, 200.0f);
    EXPECT_FLOAT_EQ(spun.transform().local_euler().z, 720.0f);
}

TEST_F(TweenTest, WorldRotationOfAChildEndsAtTheWorldAngle) {
    eng::GameObject& parent = make("P");
    parent.transform().set_local_euler({0, 0, 30});
    eng::GameObject& o = make("O", &parent);
    eng::tween::rotate_to(o, {.to = {.z = 160}, .speed = 170});  // 130 degrees of world turn
    // The turn lasts 130 / 170 = 0.765 s, just under 46 frames, so the target is met within the
    // last step. Measured from the local angle of 0 instead of the world angle of 30 it would take
    // longer and still be running.
    run_for(130.0 / 170.0 - kFrame);
    EXPECT_TRUE(eng::tween::is_running(o));
    step();
    EXPECT_FLOAT_EQ(o.transform().euler().z, 160.0f);
    // The parent adds 30 degrees, so a world angle of 160 is a local angle of 130.
    EXPECT_FLOAT_EQ(o.transform().local_euler().z, 130.0f);
}

// --- completion ----------------------------------------------------------------------------

TEST_F(TweenTest, CompletionIsSentByNameInTheFrameTheTargetValueIsReached) {
    eng::GameObject& mower = make("Mower");
    // Has to come before the tween: eng::find looks the object up by name while the parameters are
    // being built.
    controller();
    eng::tween::move_to(mower, {.to = {.x = 3.44f, .y = -2.23f}, .time = 0.5f, .delay = 0.2f, .ease = "spring",
                                .on_complete = "Ping", .on_complete_target = eng::find("Controller")});
    // Delay and duration together make 0.7 s; one frame earlier the completion must not have been
    // sent.
    run_for(0.7 - kFrame);
    EXPECT_EQ(count("ctl.Ping"), 0);
    step();
    EXPECT_EQ(count("ctl.Ping"), 1);
    EXPECT_EQ(mower.transform().position(), (eng::Vec3{3.44f, -2.23f, 0}));
    // Runs on to see that the completion is not sent a second time.
    run_for(1.0);
    EXPECT_EQ(count("ctl.Ping"), 1);
    EXPECT_FALSE(has_error());
}

TEST_F(TweenTest, CompletionWithoutATargetGoesToTheAnimatedObjectAndAnEmptyNameCallsNothing) {
    eng::GameObject& o = make("O");
    o.add<Probe>().label = "self";
    eng::GameObject& quiet = make("Quiet");
    quiet.add<Probe>().label = "quiet";
    eng::tween::scale_to(o, {.to = {.x = 2}, .time = 0.25f, .on_complete = "Ping"});
    eng::tween::scale_to(quiet, {.to = {.x = 2}, .time = 0.25f});
    run_for(0.25);
    EXPECT_EQ(count("self.Ping"), 1);
    const auto& j = Probe::journal();
    // Matches on the start of the entry, so a Ping with or without arguments would be found, while
    // other entries of the quiet probe do not count.
    EXPECT_EQ(std::count_if(j.begin(), j.end(), [](const std::string& e) { return e.rfind("quiet.P", 0) == 0; }), 0);
    EXPECT_FALSE(has_error());
}

TEST_F(TweenTest, ATargetDestroyedMeanwhileGetsNothingAndTheTweenStillEnds) {
    eng::GameObject& o = make("O");
    controller();
    eng::tween::move_to(o, {.to = {.x = 1}, .time = 0.5f, .on_complete = "Ping",
                            .on_complete_target = controller().game_object()});
    run_for(0.25);
    eng::destroy(controller().game_object());
    // The helper would otherwise go on handing out the destroyed Probe.
    controller_ = nullptr;
    run_for(0.5);
    EXPECT_FLOAT_EQ(x_of(o), 1.0f);
    EXPECT_FALSE(eng::tween::is_running(o));
    EXPECT_EQ(count("ctl.Ping"), 0);
    // A receiver that has gone away is an ordinary case, not something to report.
    EXPECT_FALSE(has_error());
}

TEST_F(TweenTest, ATweenStartedByACompletionBeginsTheNextFrameTimedFromThisOne) {
    eng::GameObject& first = make("First");
    eng::GameObject& second = make("Second");
    auto& chain = make("Chain").add<Chainer>();
    chain.next = second;
    eng::tween::move_to(first, {.to = {.x = 1}, .time = 0.5f, .on_complete = "Next",
                                .on_complete_target = chain.game_object()});
    run_for(0.5);
    EXPECT_EQ(chain.chained_in_frame, engine().time().frame);
    // The completion has just started this tween, and it does not move its object in the same
    // frame.
    EXPECT_FLOAT_EQ(x_of(second), 0.0f);
    step();
    // One frame of a 0.5 s move is 1/60 / 0.5 = 1/30 of the way. Waiting a frame to begin costs no
    // time, so a chain of tweens does not drift.
    EXPECT_NEAR(x_of(second), kFrame / 0.5, 1e-5);  // one frame of progress already
    run_for(0.5 - 2 * kFrame);
    EXPECT_TRUE(eng::tween::is_running(second));
    step();
    EXPECT_FLOAT_EQ(x_of(second), 1.0f);  // 0.5 s after the frame that started it
}

// --- ownership -----------------------------------------------------------------------------

TEST_F(TweenTest, TheTweenOutlivesTheComponentThatStartedItButNotTheObject) {
    eng::GameObject& o = make("Tool");
    auto& pulse = o.add<Pulser>();
    step();  // Pulser starts its tween
    ASSERT_EQ(eng::tween::count(o), 1u);
    eng::destroy(pulse);
    step();
    // The step above has already used one frame, so this makes 0.35 s in all, half of the 0.7 s
    // pulse.
    run_for(0.35 - kFrame);  // 0.35 s since the frame it started in
    EXPECT_EQ(eng::tween::count(o), 1u);
    // easeInOutSine is 0.5 at half time, so the scale is 1 + 0.1 * 0.5 = 1.05. It got there
    // without the component that started it.
    EXPECT_NEAR(o.transform().local_scale().x, 1.05f, 1e-4);  // halfway of easeInOutSine, still pulsing
    EXPECT_FLOAT_EQ(o.transform().local_scale().z, 1.0f);

    // The id can still be asked about after the object is gone, when there is no object left to
    // pass to is_running.
    const eng::TweenId id = eng::tween::move_to(o, {.to = {.x = 5}, .time = 1});
    EXPECT_TRUE(eng::tween::is_running(id));
    eng::destroy(o);
    step();
    EXPECT_FALSE(eng::tween::is_running(id));
    // Counts the tweens of the whole system: the endless pulse has to go with its object too, not
    // only the move.
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, ZeroDurationEndsAtOnceWithItsCompletion) {
    eng::GameObject& o = make("O");
    controller();
    o.transform().set_local_position({2, 0, 0});
    // Already at its target: the distance is 0, so the duration is 0 / 3 = 0 s. It must still
    // count as a finished tween and send its completion.
    eng::tween::move_to(o, {.to = {.x = 2}, .speed = 3, .on_complete = "Ping",
                            .on_complete_target = controller().game_object()});
    eng::tween::scale_to(o, {.to = {.x = 4}, .time = 0});
    // One frame is enough for both, the one with no distance to cover and the one given no time.
    step();
    EXPECT_EQ(count("ctl.Ping"), 1);
    EXPECT_FLOAT_EQ(o.transform().local_scale().x, 4.0f);
    EXPECT_FALSE(eng::tween::is_running(o));
}

}  // namespace
