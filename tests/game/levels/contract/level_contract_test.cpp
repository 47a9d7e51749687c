#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/base/errors.hpp"
#include "engine/core/registry.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/touch_button.hpp"
#include "engine/services/service_host.hpp"
#include "engine/platform/desktop/simulated_ads_sdk.hpp"
#include "level_contract.hpp"
#include "trial_level.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/settings.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"

namespace level_contract {

void LevelContractTest::SetUp() {
    SceneTest::SetUp();
    // Has to come before next_flag(), which looks the class up in the registry and throws if it is
    // not there.
    trial::register_components();
    next_flag() = false;  // class-wide: a test that ended mid-level must not leak into the next
}

eng::EngineConfig LevelContractTest::config() {
    eng::EngineConfig c = SceneTest::config();
    c.data_dir = temp_dir();
    return c;
}

eng::Component& LevelContractTest::controller() {
    eng::Component* c = obj("Controller").try_get(GetParam().controller);
    if (!c) throw eng::MissingError(std::string("no ") + GetParam().controller + " on Controller");
    return *c;
}

// The flag is a static of the class, so this works with no level loaded, as in SetUp; controller()
// needs the object in the scene.
bool& LevelContractTest::next_flag() {
    const eng::ClassInfo* info = eng::registry().find(GetParam().controller);
    if (!info || !info->find_static("next")) throw eng::MissingError(std::string(GetParam().controller) + ".next");
    return *static_cast<bool*>(info->find_static("next")->static_address);
}

// The address carries no type. field<T>() casts it unchecked, so T must be the field's exact type,
// such as int for "c".
void* LevelContractTest::field_address(const std::string& name) {
    eng::Component& c = controller();
    const eng::FieldInfo* f = c.class_info()->find_field(name);
    if (!f) throw eng::MissingError(std::string(GetParam().controller) + " has no field " + name);
    return f->address(c);
}

eng::GameObject& LevelContractTest::obj_named(const std::string& name) { return eng::find(name); }

void LevelContractTest::close_interstitial() {
    if (auto* sim = eng::desktop::simulated_ads()) sim->close_interstitial();
    step(10);
}

void LevelContractTest::enter_level() {
    const std::string name = GetParam().scene;
    load_scene("1Mainmenu");
    run_for(1.0);
    // A negative index means the scene is not in the build list, as with a level that exists only
    // as a test fixture. It is then loaded from the fixtures, after the menu has been unloaded.
    if (engine().scenes().build_index_of(name) >= 0) {
        load_scene(name);
    } else {
        engine().unload_scene();
        load_fixture(name);
    }
    // The id is kept instead of a pointer, so it can still be looked up after the scene and its
    // objects are gone.
    level_controller_ = obj("Controller").id();
}

// Needs enter_level() first, which stores the id. Looking for the name "Controller" would not do,
// as the next scene may have an object of that name too.
bool LevelContractTest::until_left(int limit) {
    return step_until([&] { return world().get(level_controller_) == nullptr; }, limit) != -1;
}

namespace {

int lock() { return eng::settings().get(game::prefs::kLock); }
// What the next start of the app would read.
// What a start would read once the writer thread has saved what it was handed (flush waits for it
// and saves nothing new), with no frame run in between.
int lock_on_disk() {
    eng::settings().flush();
    return eng::Settings(eng::settings().path()).get(game::prefs::kLock);
}

// Plays the level to its end; returns where "NextBtn" stood before the finale.
eng::Vec3 play_to_finale(LevelContractTest& t, int lock_before) {
    eng::settings().set(game::prefs::kLock, lock_before);
    t.step(2);
    // Read before finish and the finale's frame, because the finale is what sends the button on
    // its way.
    const eng::Vec3 before = t.obj_named("NextBtn").transform().local_position();
    t.GetParam().finish(t);
    t.step();  // the controller's next every-frame step runs the finale
    return before;
}

TEST_P(LevelContractTest, TheFinaleRaisesLockAndSpringsNextInOnceAfterItsDelay) {
    const LevelRow& row = GetParam();
    enter_level();
    const eng::Vec3 before = play_to_finale(*this, 0);
    EXPECT_FALSE(next_flag()) << "the finale consumed the flag";
    // A row without a lock expects the 0 that was set before the level was played.
    EXPECT_EQ(lock(), row.lock.value_or(0));

    eng::GameObject& next = obj_named("NextBtn");
    // The two looks lie 0.1 s either side of the delay: for a delay of 2.0 s they come at 1.9 s
    // and 2.1 s.
    run_for_past_ads(row.next_delay - 0.1);
    EXPECT_EQ(next.transform().local_position(), before) << "still waiting out the delay";
    run_for_past_ads(0.2);
    EXPECT_NE(next.transform().local_position(), before) << "on its way once the delay is over";
    run_for_past_ads(3.0);
    const eng::Vec3 end = next.transform().local_position();
    EXPECT_NEAR(end.x, row.next_point.x, 1e-3f);
    EXPECT_NEAR(end.y, row.next_point.y, 1e-3f);
    EXPECT_FLOAT_EQ(end.z, before.z) << "the other axis keeps its value";
    EXPECT_FALSE(eng::tween::is_running(next)) << "it moves once";
}

TEST_P(LevelContractTest, FinishingNeverLowersLock) {
    int top = 0;  // the highest "Lock" any level gives
    for (const LevelRow& row : level_rows()) top = std::max(top, row.lock.value_or(0));
    enter_level();
    play_to_finale(*this, top);
    EXPECT_EQ(lock(), top);
}

// Once the child's last touch has done the level's work, whatever comes next (home, the app sent
// away and killed before the finale) the unlock is already on disk.
TEST_P(LevelContractTest, TheUnlockIsOnDiskFromTheLastTouchOn) {
    const LevelRow& row = GetParam();
    enter_level();
    // Starts from 0, so a higher value found later was written during this play.
    eng::settings().set(game::prefs::kLock, 0);
    step(2);
    (row.last_touch ? row.last_touch : row.finish)(*this);
    EXPECT_EQ(lock_on_disk(), row.lock.value_or(0)) << "killed now, the app would start with this";

    eng::scenes().load("1Mainmenu");  // what every home button does
    ASSERT_TRUE(until_left());
    // Time for something left over from the level to run in the menu; neither the live value nor
    // the file may change because of it.
    run_for(3.0);
    EXPECT_EQ(lock(), row.lock.value_or(0));
    EXPECT_EQ(lock_on_disk(), row.lock.value_or(0));
}

TEST_P(LevelContractTest, TheNextButtonLoadsItsScene) {
    const LevelRow& row = GetParam();
    enter_level();
    play_to_finale(*this, 0);
    // The button is tapped once it has sprung in; game time stands still while an ad covers it.
    run_for_past_ads(row.next_delay + 3.0);
    tap(obj_named(row.next_tap).transform().position());
    ASSERT_TRUE(until_left()) << "the tap loaded nothing";
    EXPECT_EQ(scene(), row.next_loads);
}

// The level's way home: the button whose tap calls the controller's gohome.
eng::GameObject* home_button() {
    eng::GameObject* found = nullptr;
    eng::world().for_each([&](eng::GameObject& o) {
        const auto* button = o.try_get<game::TouchButton>();
        if (!found && button && button->TouchUp == "gohome" && button->targetObject.get() == eng::try_find("Controller"))
            found = &o;
    });
    return found;
}

// Every level has a way out in its corner, not only at its end: a child who opened the wrong one
// taps Home and is back in the menu.
TEST_P(LevelContractTest, HomeInItsCornerLoadsItsSceneBeforeTheLevelIsDone) {
    enter_level();
    game::MobAdsNetwork::instance().HideBanner();  // as the level select does when it opens a level
    run_for_past_ads(4.5);                          // past an intro bar, where there is one
    eng::GameObject* home = home_button();
    ASSERT_NE(home, nullptr) << "no button calls the controller's gohome";
    const eng::Vec3 at = home->transform().position();
    EXPECT_LT(at.x, 0) << "Home sits in a left-hand corner, clear of Next";
    EXPECT_GT(std::abs(at.y), 2.0f) << "in a corner, not half-way down the side";
    tap(at);
    ASSERT_TRUE(until_left()) << "the tap loaded nothing";
    EXPECT_EQ(scene(), GetParam().home_loads);
}

// The finale flag set late in a frame (a zoom's end) in which the child also left the level.
bool* late_flag = nullptr;
// Takes no arguments, so the test passes the flag's address through late_flag. Flag and load
// request are set in one call, leaving no level update between them.
void finish_and_leave() {
    *late_flag = true;
    eng::scenes().load("1Mainmenu");
}

TEST_P(LevelContractTest, AFlagLeftSetWhenTheLevelWasLeftShowsNoNextOnComingBack) {
    const LevelRow& row = GetParam();
    enter_level();
    step(2);
    late_flag = &next_flag();
    eng::tween::zoom_to(2.0f, 0.1f, &finish_and_leave);
    ASSERT_TRUE(until_left(60));
    ASSERT_EQ(scene(), "1Mainmenu");
    ASSERT_TRUE(next_flag()) << "no frame of the level consumed it";

    enter_level();
    // The flag is still true from the first visit when the level is entered again. Unless it is
    // dropped at the start, the finale would run here and move the button within the time waited
    // below.
    step();
    const eng::Vec3 before = obj_named("NextBtn").transform().local_position();
    run_for(row.next_delay + 1.5);
    EXPECT_EQ(obj_named("NextBtn").transform().local_position(), before);
    EXPECT_FALSE(next_flag());
}

TEST_P(LevelContractTest, TheFirstAddingPlaysItsRewardInTheLevelsOrder) {
    const LevelRow& row = GetParam();
    enter_level();
    step(2);
    // Most levels play a burst of their own when they start; Adding's is counted after it.
    ASSERT_NE(step_until_past_ads([&] { return particles_playing_under("FinalParticles") == 0; }, 600), -1);
    // The count starts at -1, one before the first task, so the first Adding brings it to 0.
    ASSERT_EQ(field<int>("c"), -1);
    ASSERT_EQ(sounds_playing_under("TaskSounds"), 0);
    obj("Controller").send("Adding");
    EXPECT_EQ(field<int>("c"), 0);
    EXPECT_GE(particles_playing_under("FinalParticles"), 1) << "a burst (the start's may still be playing)";
    EXPECT_EQ(sounds_playing_under("TaskSounds"), row.reward == game::level::RewardOrder::whole_first ? 1 : 0);
}

TEST_P(LevelContractTest, TheIntroCoversTheStartAndAsksForAtMostOneAd) {
    const LevelRow& row = GetParam();
    enter_level();
    step();
    const bool has_bar = row.intro != Intro::none;
    if (has_bar) {
        EXPECT_TRUE(field<bool>("isOk"));
        EXPECT_TRUE(field<eng::ObjectRef>("Obj")->active_self());
    } else {
        // Asks the class directly, because field<bool>() would throw for a name that is not there.
        EXPECT_EQ(controller().class_info()->find_field("isOk"), nullptr) << "a level without a bar has no isOk";
    }
    // Long enough for the bar to finish. Ads are counted only afterwards, so one requested at any
    // point of the intro is included.
    run_for_past_ads(4.5);
    if (has_bar) {
        EXPECT_FALSE(field<bool>("isOk"));
        EXPECT_FALSE(field<eng::ObjectRef>("Obj")->active_self());
    }
    EXPECT_EQ(interstitials_shown(), row.intro == Intro::bar_and_ad ? 1 : 0);
}

// The scene name becomes the end of the test's name, as in TheNextButtonLoadsItsScene/Ground.
// GoogleTest therefore needs it to be unique among the rows and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Levels, LevelContractTest, ::testing::ValuesIn(level_rows()),
                         [](const ::testing::TestParamInfo<LevelRow>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace level_contract
