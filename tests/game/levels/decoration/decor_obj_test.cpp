/*
 * Plays the small level through DecorObj: the scene start, the count of decorations, the finale,
 * the rate prompt and the task objects. A sticker counts while it is dragged and the present when
 * the finger lifts; both raise the static Drag_Count, and the sixth hides the sheet and brings in
 * "NextBtn" after a pause. Tests that loop over cases call restart() first, so that settings and
 * services from one case cannot affect the next. Anything that must be known at scene start, such
 * as the tray colour or the stored prompt counts, is set between restart() and build().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/level_kit.hpp"
#include "decor_kit.hpp"
#include "engine/core/engine.hpp"
#include "engine/base/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/core/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/services/parental_gate.hpp"
#include "engine/services/rate_popup.hpp"
#include "engine/services/service_host.hpp"
#include "engine/tween/tween.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/decoration/decor_drag.hpp"
#include "game/levels/repair/repairing_drag.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/touch_button.hpp"
#include "support/pointer.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

using decor_test::DecorSetup;
using decor_test::DecorTest;
using game::DecorObj;

class DecorObjTest : public DecorTest {
protected:
    // The default release lifts the finger, so the next drag starts with a new press. A failed
    // ASSERT here leaves only this helper; the calling test runs on.
    void place(int i) {
        drag(sticker(i), decor_test::mark_point(i));
        ASSERT_FALSE(sticker(i).active_self()) << "sticker " << i << " placed";
    }
    bool next_btn_moving() { return eng::tween::is_running(obj("NextBtn")); }
    eng::Vec3 next_btn() { return obj("NextBtn").transform().local_position(); }
};

TEST_F(DecorObjTest, SceneStartCountsFromZeroPlaysTheBurstAndSetsTheAspect) {
    // Set after SetUp() has cleared the count, so the zero expected below can come only from the
    // scene start.
    DecorObj::Drag_Count = 6;  // left from an earlier visit
    build();
    step();
    EXPECT_EQ(DecorObj::Drag_Count, 0);
    // c is an index into the task objects; -1 means none has been brought in, and the first
    // Adding() makes it 0.
    EXPECT_EQ(controller().c, -1);
    EXPECT_FLOAT_EQ(eng::Camera::main()->aspect, 1.5f);
    EXPECT_EQ(bursts_playing(), 1);
    EXPECT_TRUE(playing("ParSound"));
    EXPECT_EQ(task_sounds_playing(), 0) << "the start plays only the burst and ParSound";
}

TEST_F(DecorObjTest, TheTrayOfTheChosenColourIsTheOneShown) {
    // The number is used directly as the index of the tray: 2 shows the third child and hides the
    // other two.
    for (int chosen : {0, 2}) {
        SCOPED_TRACE(chosen);
        restart();
        if (chosen) game::GameManager::Instance().ColorTray = chosen;  // 0: nothing chose a colour
        build();
        step();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(obj("Trays").child(i).active_self(), i == chosen) << "tray " << i;
    }
}

// Five stickers and the present make six decorations in any order; the sixth ends the level.
TEST_F(DecorObjTest, TheSixthDecorationFinishesTheLevelWhetherStickerOrPresent) {
    struct Case {
        const char* name;
        int present_at;  // the present is the n-th decoration (1..6)
    };
    for (const Case c : {Case{"present last", 6}, Case{"present first", 1}, Case{"present third", 3}}) {
        SCOPED_TRACE(c.name);
        restart();
        build();
        step();
        // The next unused sticker. With the present third, the loop places 0 and 1, taps the
        // present, places 2 and 3, and leaves sticker 4 for the sixth turn. With the present last,
        // the loop uses up all five.
        int sticker_i = 0;
        for (int n = 1; n < 6; ++n) {
            if (n == c.present_at)
                tap(obj("Decor"));
            else
                place(sticker_i++);
            EXPECT_EQ(DecorObj::Drag_Count, n);
            EXPECT_TRUE(obj("Bar").active_self()) << "the sheet stays until the end";
            EXPECT_FALSE(next_btn_moving());
        }
        // The sixth, frame by frame: a sticker counts in its drag frame, the present when the
        // finger lifts.
        eng::GameObject& last = c.present_at == 6 ? obj("Decor") : sticker(sticker_i);
        const eng::Vec3 from = last.transform().position();
        testing_support::press_at(from);
        step(5);
        if (c.present_at == 6)
            testing_support::release_at(from);
        else
            testing_support::move_to(decor_test::mark_point(sticker_i));
        // Stops on the very frame the count reaches 6, which is where the timing below begins; -1
        // would mean it did not happen within 60 frames.
        ASSERT_NE(step_until([] { return DecorObj::Drag_Count == 6; }, 60), -1);
        EXPECT_FALSE(obj("Bar").active_self());
        if (DecorObj::next) step();  // the present's handler runs after the controller's update
        EXPECT_FALSE(DecorObj::next) << "consumed by the controller";
        // It waits 0.8 s from that frame, then springs in to (4.24, -0.29).
        const int still = step_until([&] { return next_btn().x != 10.0f; }, 120);
        // At 60 frames a second 0.8 s is 48 frames; the tolerance of one and a half frames accepts
        // 47, 48 or 49. Movement is detected as the first change from the starting x of 10.
        EXPECT_NEAR(still / 60.0, 0.8, 1.5 / 60.0);
        run_for(3.0);
        EXPECT_NEAR(next_btn().x, 4.24f, 1e-4f);
        EXPECT_NEAR(next_btn().y, -0.29f, 1e-4f);
    }
}

TEST_F(DecorObjTest, ASeventhDecorationOnlyCountsAndPlaysItsReward) {
    // Six stickers finish the level without the present, which is left over as the seventh
    // decoration.
    build({.stickers = 6});
    step();
    for (int i = 0; i < 6; ++i) place(i);
    run_for(4.0);
    ASSERT_NEAR(next_btn().x, 4.24f, 1e-4f);
    tap(obj("Decor"));
    EXPECT_EQ(DecorObj::Drag_Count, 7);
    EXPECT_GE(task_sounds_playing(), 1);
    // The flag that starts the finale must not be raised again, or the buttons already in place
    // would be sent for a second time.
    EXPECT_FALSE(DecorObj::next);
    step();
    EXPECT_FALSE(next_btn_moving()) << "no second finale";
}

TEST_F(DecorObjTest, WithoutABarTheFinaleStillComes) {
    build({.with_bar = false});
    step();
    for (int i = 0; i < 5; ++i) place(i);
    tap(obj("Decor"));
    EXPECT_EQ(DecorObj::Drag_Count, 6);
    run_for(4.0);
    EXPECT_NEAR(next_btn().x, 4.24f, 1e-4f);
    // Searching backwards from position 0 can match only at the start of a line, so this tests for
    // lines that begin with "error: " and ignores the word elsewhere.
    for (const std::string& line : eng::log().lines()) EXPECT_EQ(line.rfind("error: ", 0), std::string::npos) << line;
}

TEST_F(DecorObjTest, ThePresentWorksOnceVanishesAndShowsItsDecoration) {
    build();
    step();
    EXPECT_FALSE(obj("Garland").active_self());
    tap(obj("Decor"));
    EXPECT_TRUE(obj("Garland").active_self());
    // The present is made transparent instead of inactive, so its button has to be disabled as
    // well; without that the invisible object would still take the second tap below.
    EXPECT_FLOAT_EQ(obj("Decor").get<eng::Sprite>().color.a, 0.0f);
    EXPECT_FALSE(obj("Decor").get<game::TouchButton>().enabled());
    EXPECT_EQ(bursts_playing(), 1);
    EXPECT_EQ(task_sounds_playing(), 1);
    tap(obj("Decor"));
    EXPECT_EQ(DecorObj::Drag_Count, 1) << "a second tap does nothing";
}

TEST_F(DecorObjTest, ReplayAndHomeCountARateEventShowTheBannerAndLeave) {
    struct Case {
        const char* button;
        int build_index;
    };
    for (const Case c : {Case{"NextBtn/Replay", 1}, Case{"NextBtn/Home", 0}}) {
        SCOPED_TRACE(c.button);
        restart();
        // The new engine needs its build list before a button can change to another scene; here
        // Replay leads to index 1 and Home to index 0.
        engine().scenes().read_build_list();
        build();
        step();
        // Hidden first, so that the status "show" below can come only from the button.
        game::MobAdsNetwork::instance().HideBanner();
        // Read before the tap, since the check is for exactly one more event, whatever the
        // starting number.
        const int events = engine().settings().get(eng::RatePopup::kEvents);
        obj(c.button).transform().set_position({0, 0, -1});  // as if slid in
        tap(obj(c.button));
        EXPECT_EQ(engine().settings().get(eng::RatePopup::kEvents), events + 1);
        EXPECT_EQ(game::MobAdsNetwork::instance().custumBannerStatus, game::CustumBannerStatus::show);
        EXPECT_EQ(engine().scenes().current_index(), c.build_index);
    }
}

// The prompt blocks the level with "boxcol" while it shows; however it closes, the level can be
// played again.
TEST_F(DecorObjTest, BoxcolNeverStaysBlockingOnceThePromptCloses) {
    enum class Close { not_now, rate };
    for (const Close how : {Close::not_now, Close::rate}) {
        SCOPED_TRACE(how == Close::rate ? "rated" : "not now");
        restart();
        // Both counts exceed what the scene asks for, 3 sessions and 2 events, and the scene asks
        // for no playing time, so the prompt is due one step after the build. They are stored
        // after restart(), which starts the settings over.
        engine().settings().set(eng::RatePopup::kSessions, 5);
        engine().settings().set(eng::RatePopup::kEvents, 5);
        build();
        step();
        eng::RatePopup& prompt = eng::services().rate_popup();
        ASSERT_TRUE(prompt.showing());
        EXPECT_TRUE(obj("boxcol").get<eng::BoxCollider>().enabled());
        if (how == Close::not_now) {
            prompt.not_now();
        } else {
            prompt.rate();
            eng::ParentalGate& gate = eng::services().gate();
            // Choosing to rate leads to a question for a parent, and the prompt closes only after
            // the right answer. The digits are typed from left to right: an answer of 42 is
            // pressed as 4, then 2.
            for (char d : std::to_string(gate.question().answer())) (void)gate.press_digit(d - '0');
        }
        ASSERT_FALSE(prompt.showing());
        EXPECT_FALSE(obj("boxcol").get<eng::BoxCollider>().enabled());
        step();
        place(0);  // nothing lies over the level any more
        EXPECT_EQ(DecorObj::Drag_Count, 1);
    }
}

TEST_F(DecorObjTest, APromptThatIsNotDueLeavesTheLevelOpen) {
    // Two separate reasons for no prompt: the counts of a new engine are below the scene's limits,
    // or the scene has no settings object at all.
    for (const bool settings : {true, false}) {
        SCOPED_TRACE(settings ? "not due" : "no prompt settings in the scene");
        restart();
        build({.with_rate_settings = settings});
        step();
        EXPECT_FALSE(eng::services().rate_popup().showing());
        EXPECT_FALSE(obj("boxcol").get<eng::BoxCollider>().enabled());
        place(0);
    }
}

TEST_F(DecorObjTest, APromptClosingAfterItsSceneHasGoneTouchesNothing) {
    engine().settings().set(eng::RatePopup::kSessions, 5);
    engine().settings().set(eng::RatePopup::kEvents, 5);
    build();
    step();
    ASSERT_TRUE(eng::services().rate_popup().showing());
    engine().scenes().read_build_list();
    // The prompt belongs to the engine's services and stays open across the scene change, while
    // the level with its "boxcol" is replaced.
    engine().scenes().load_now("ShellTest");
    step();
    // Closing now must not reach for the collider of the level that has gone; a failed lookup
    // would show up as an error line in the log.
    eng::services().rate_popup().not_now();
    step();
    for (const std::string& line : eng::log().lines()) EXPECT_EQ(line.rfind("error: ", 0), std::string::npos) << line;
}

// Nothing in the level calls them; a scene binding may, and gets the repair level's drag.
TEST_F(DecorObjTest, AddingBringsTheNextTaskObjectInDraggableAtOnce) {
    build({.task_objects = 2});
    run_for(2.0);  // the start's burst is over
    controller().Adding();
    eng::GameObject& first = obj("Tasks/Task0");
    EXPECT_EQ(controller().c, 0);
    EXPECT_TRUE(first.active_self());
    EXPECT_NE(first.try_get<game::RepairingDrag>(), nullptr);
    EXPECT_NE(first.try_get<game::ScaleBtnEffect>(), nullptr);
    EXPECT_EQ(bursts_playing(), 1);
    EXPECT_EQ(task_sounds_playing(), 1) << "the whole reward, also the first time";
    EXPECT_FALSE(obj("Tasks/Task1").active_self());
    EXPECT_EQ(DecorObj::Drag_Count, 0) << "a task object is not a decoration";

    // With two task objects c goes from 0 to 1 and shows Task1, then to 2, where no object is
    // left.
    controller().Adding();
    controller().Adding();  // past the end: the reward only
    EXPECT_EQ(controller().c, 2);
    EXPECT_TRUE(obj("Tasks/Task1").active_self());
}

TEST_F(DecorObjTest, CompAnimMakesTheObjectLastBroughtInDraggable) {
    build({.task_objects = 1});
    step();
    // Sent by name, so it reaches the handler the way a scene binding would.
    obj("Controller").send("CompAnim");  // c is -1: nothing to make draggable
    EXPECT_EQ(obj("Tasks/Task0").try_get<game::RepairingDrag>(), nullptr);
    // Sets by hand the index and the active state that Adding() would leave behind, so that the
    // components found below come from CompAnim alone.
    controller().c = 0;
    obj("Tasks/Task0").set_active(true);
    obj("Controller").send("CompAnim");
    EXPECT_NE(obj("Tasks/Task0").try_get<game::RepairingDrag>(), nullptr);
    EXPECT_NE(obj("Tasks/Task0").try_get<game::ScaleBtnEffect>(), nullptr);
}

}  // namespace
