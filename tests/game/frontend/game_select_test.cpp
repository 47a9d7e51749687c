#include "game/frontend/game_select.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text.hpp"
#include "engine/scene/scene_manager.hpp"
#include "frontend_kit.hpp"
#include "game/ads/mob_ads_network.hpp"
#include "game/frontend/skin_tint.hpp"
#include "game/levels/common/intro_bar.hpp"
#include "game/levels/cleaning/cleaning_obj.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/levels/lawn/ground_obj.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "game/shell/level_table.hpp"
#include "game/shell/touch_button.hpp"

namespace {

using game::CustumBannerStatus;
using game::GameSelect;
using game::MobAdsNetwork;
using game::TouchButton;

constexpr eng::Color kWhite{1, 1, 1, 1};

class GameSelectTest : public frontend_test::FrontendTest {
protected:
    // The level select as the child reaches it: after the menu has started the ad manager and an
    // interstitial has loaded.
    void enter(int lock) {
        load_scene("1Mainmenu");
        step();
        run_for(1.0);
        // Stored after the menu has run and before the select scene starts, which is when the lock
        // is read.
        engine().settings().set("Lock", lock);
        eng::log().clear();
        load_scene("5Selection");
    }
    GameSelect& select() { return obj("Controller").get<GameSelect>(); }
    float bar_width() { return obj("IntroPanel/Bar").get<eng::Sprite>().draw_size.x; }
    // Closed ads stay in the record, so this is the total since the fixture was set up, not the
    // number on screen.
    int interstitials_shown() {
        const nlohmann::json all = record();  // kept: the loop must not run over a temporary
        int n = 0;
        for (const auto& r : all["shown"]) n += r["format"] == "interstitial" ? 1 : 0;
        return n;
    }
    // The button's own flag is the answer; animator, collider and the tint of child 1 must agree
    // with it, so a half-open card fails whichever answer the caller expects.
    bool unlocked(const std::string& button) {
        eng::GameObject& b = obj("Levels/" + button);
        const bool on = b.get<TouchButton>().enabled();
        EXPECT_EQ(b.get<eng::Animator>().enabled(), on) << button;
        EXPECT_EQ(b.get<eng::Collider>().enabled(), on) << button;
        EXPECT_EQ(game::skin_tint(b.child(1)) == kWhite, on) << button;
        return on;
    }
    void finish_intro() {
        // The bar needs about (1.8 - 0.01) / 0.5 = 3.58 s, so 4 s covers it.
        run_for_past_ads(4.0);
        ASSERT_FALSE(select().isOk);
        if (auto* sim = eng::desktop::simulated_ads()) sim->close_interstitial();
        step(10);
    }
};

TEST_F(GameSelectTest, LockOpensTheLevelButtonsWhenTheSceneStarts) {
    struct Case {
        int lock;
        bool cleaning, repairing, decoration;
    };
    for (const Case c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{2, true, true, false},
                         Case{3, true, true, true}}) {
        SCOPED_TRACE("Lock " + std::to_string(c.lock));
        TearDown();
        SetUp();
        enter(c.lock);
        step();
        EXPECT_TRUE(unlocked("GroundBtn"));
        EXPECT_EQ(unlocked("CleaningBtn"), c.cleaning);
        EXPECT_EQ(unlocked("RepairingBtn"), c.repairing);
        EXPECT_EQ(unlocked("DecorationBtn"), c.decoration);
    }
}

TEST_F(GameSelectTest, AFreshInstallStoresLockZeroAndOnlyTheLawnResponds) {
    // Not through enter(), which would store a Lock; here the key has to be missing when the scene
    // starts.
    load_scene("5Selection");
    ASSERT_FALSE(engine().settings().has("Lock"));
    step();
    EXPECT_TRUE(engine().settings().has("Lock"));
    EXPECT_EQ(engine().settings().get("Lock"), 0);
    finish_intro();

    tap("Levels/CleaningBtn");
    tap("Levels/RepairingBtn");
    EXPECT_EQ(scene(), "5Selection");
    tap("Levels/GroundBtn");
    EXPECT_NE(scene(), "5Selection");
    if (engine().scenes().exists("Ground")) EXPECT_EQ(scene(), "Ground");
}

TEST_F(GameSelectTest, TheIntroCoversTheSceneUntilTheBarIsPastOnePointEight) {
    enter(0);
    // Game time stands still under an interstitial, so the visit measured from here leaves the ad
    // out.
    const double visit = engine().time().time;
    step();
    EXPECT_TRUE(obj("IntroPanel").active_self());
    EXPECT_FALSE(obj("HomeBtn").active_self());
    EXPECT_TRUE(select().isOk);

    // Half a unit a second, height held at 0.28; the ad it asks for on the way is closed at once.
    run_for_past_ads(2.0 - 1.0 / 60);
    EXPECT_NEAR(bar_width(), 0.01f + 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(obj("IntroPanel/Bar").get<eng::Sprite>().draw_size.y, 0.28f);

    // While it covers the scene, a tap on the lawn button reaches the panel, not the button.
    tap("Levels/GroundBtn");
    EXPECT_EQ(scene(), "5Selection");

    while (select().isOk && engine().time().real_time < 10) run_for_past_ads(1.0 / 60);
    // Growing from 0.01 to 1.8 at 0.5 a second takes 3.58 s; the end may fall anywhere from there
    // to four frames later.
    EXPECT_NEAR(engine().time().time - visit, (1.8 - 0.01) / 0.5 + 2.0 / 60, 2.0 / 60);
    EXPECT_GT(bar_width(), game::IntroBar::kFullWidth);
    EXPECT_LE(bar_width(), game::IntroBar::kFullWidth + 0.5f / 60 + 1e-5f);
    EXPECT_FALSE(obj("IntroPanel").active_self());
    EXPECT_TRUE(obj("HomeBtn").active_self());
    EXPECT_EQ(count_lines("in else"), 1);
    // Taken before the extra 60 frames, so the last check also fails if the bar goes on logging
    // after its end.
    const int frames = static_cast<int>(std::lround((engine().time().time - visit) * 60));
    step(60);
    EXPECT_EQ(count_lines("in else"), 1);
    EXPECT_EQ(count_lines("progress bar working.."), frames);  // one a frame, and none after
}

TEST_F(GameSelectTest, AsksForOneInterstitialInTheFrameTheBarFirstReachesPointNine) {
    enter(0);
    step();
    float width_before = bar_width();
    while (interstitials_shown() == 0 && engine().time().time < 5) {
        // Keeps the width from before the frame that brings the ad, so the checks below put 0.9
        // between two successive frames.
        width_before = bar_width();
        step();
    }
    ASSERT_EQ(interstitials_shown(), 1);
    EXPECT_LT(width_before, game::IntroBar::kAdWidth);
    EXPECT_GE(bar_width(), game::IntroBar::kAdWidth);
    EXPECT_TRUE(select().once);
    eng::desktop::simulated_ads()->close_interstitial();
    run_for(3);  // the bar grows on past 0.9 to its end, and the next interstitial loads
    EXPECT_FALSE(select().isOk);
    // The next interstitial has had time to load, so the count stays at 1 because the bar asks
    // once, not because there was nothing to show.
    EXPECT_EQ(interstitials_shown(), 1);
}

TEST_F(GameSelectTest, ABarThatStartsTooWideEndsTheIntroAndAsksForTheAdInTheFirstFrame) {
    enter(0);
    // Set before the first frame and beyond both 0.9 and 1.8, so the ad and the end of the intro
    // fall due together.
    obj("IntroPanel/Bar").get<eng::Sprite>().draw_size = {2.0f, 0.28f};
    step();
    EXPECT_FALSE(select().isOk);
    EXPECT_FALSE(obj("IntroPanel").active_self());
    EXPECT_TRUE(obj("HomeBtn").active_self());
    EXPECT_EQ(interstitials_shown(), 1);
    EXPECT_FLOAT_EQ(bar_width(), 2.0f);  // not touched again
}

TEST_F(GameSelectTest, TheBannerShowsForTheVisitUntilALevelIsChosen) {
    enter(0);
    // Clears what the menu left, so the status checked next can only come from the select scene's
    // start.
    MobAdsNetwork::instance().HideBanner();
    step();
    EXPECT_EQ(MobAdsNetwork::instance().custumBannerStatus, CustumBannerStatus::show);
    run_for(0.5);
    EXPECT_EQ(record()["banner"], "shown");
    finish_intro();
    tap("Levels/GroundBtn");
    EXPECT_EQ(MobAdsNetwork::instance().custumBannerStatus, CustumBannerStatus::hide);
}

TEST_F(GameSelectTest, NextSceneLoadsTheLevelOfItsNumberAndNothingForOthers) {
    struct Case {
        int number;
        const char* level;  // nullptr: no load
    };
    for (const Case c : {Case{1, "Ground"}, Case{2, "Cleaning"}, Case{3, "Repairing"}, Case{4, "Decoration"}, Case{5, nullptr},
                         Case{0, nullptr}}) {
        SCOPED_TRACE("NextScene(" + std::to_string(c.number) + ")");
        TearDown();
        SetUp();
        enter(2);
        step();
        select().NextScene(c.number);
        EXPECT_EQ(MobAdsNetwork::instance().custumBannerStatus, CustumBannerStatus::hide);
        step();
        if (!c.level) {
            EXPECT_EQ(scene(), "5Selection");
            EXPECT_FALSE(logged("cannot be loaded"));
        } else if (engine().scenes().exists(c.level)) {
            EXPECT_EQ(scene(), c.level);
        } else {  // that level is not built yet: the request by name is all there is to see
            EXPECT_TRUE(logged(std::string("scene \"") + c.level + "\" cannot be loaded"));
        }
    }
}

TEST_F(GameSelectTest, HomeLeadsToTheMenuWithTheBannerStillShown) {
    enter(0);
    step();
    finish_intro();
    tap("HomeBtn");
    EXPECT_EQ(scene(), "1Mainmenu");
    EXPECT_EQ(MobAdsNetwork::instance().custumBannerStatus, CustumBannerStatus::show);
}

// Each way into a level, the bonus level's too, takes the banner away before the level shows.
TEST_F(GameSelectTest, EveryButtonIntoALevelHidesTheBanner) {
    struct Case {
        const char* button;
        const char* level;
    };
    for (const Case c : {Case{"Levels/GroundBtn", "Ground"}, Case{"Levels/CleaningBtn", "Cleaning"},
                         Case{"Levels/RepairingBtn", "Repairing"}, Case{"Levels/DecorationBtn", "Decoration"},
                         Case{"BonusBtn", "Delivery"}}) {
        SCOPED_TRACE(c.button);
        TearDown();
        SetUp();
        enter(3);
        step();
        finish_intro();
        ASSERT_EQ(record()["banner"], "shown");
        tap(c.button);
        EXPECT_EQ(scene(), c.level);
        EXPECT_EQ(MobAdsNetwork::instance().custumBannerStatus, CustumBannerStatus::hide);
        run_for(1.0);
        EXPECT_EQ(record()["banner"], "hidden") << "over the level";
    }
}

// A level needs no more than its row in the level table for the level select to offer it: a card
// made like the others, numbered and pictured as its row says, in the row of cards, locked (and
// wobbling) until "Lock" reaches its opensAt, then opening its scene.
TEST_F(GameSelectTest, ALevelAddedToTheTableAloneGetsACardThatOpensAtItsLockAndLeadsToIt) {
    struct KeepTable {
        game::LevelTable kept = game::level_table();
        ~KeepTable() { game::level_table() = kept; }
    } keep;
    game::level_table().add({.scene = "DragTest", .controller = "ThrowawayObj", .card = "Levels/ThrowawayBtn", .number = 9,
                             .opens_at = 3, .picture = "frontend/level_lawn"});
    for (const int lock : {2, 3}) {
        SCOPED_TRACE("Lock " + std::to_string(lock));
        TearDown();
        SetUp();
        enter(lock);
        step();
        eng::GameObject* card = world().find_path("Levels/ThrowawayBtn");
        ASSERT_NE(card, nullptr) << "the level select made its card";
        EXPECT_TRUE(card->active_in_hierarchy());
        EXPECT_EQ(card->get<TouchButton>().ObjectNumber, 9);
        EXPECT_EQ(obj("Levels/ThrowawayBtn/Badge/Number").get<eng::Text>().text, "9");
        EXPECT_EQ(obj("Levels/ThrowawayBtn/Picture").get<eng::Sprite>().sprite.name, "frontend/level_lawn");
        // In the row after the others, none overlapping.
        const float x = card->transform().position().x;
        EXPECT_GT(x, obj("Levels/RepairingBtn").transform().position().x + 2.5f);
        EXPECT_LT(x + 1.6f, 7.5f) << "on the picture";
        EXPECT_EQ(unlocked("ThrowawayBtn"), lock >= 3);
        finish_intro();
        tap("Levels/ThrowawayBtn");
        if (lock < 3) {
            EXPECT_EQ(scene(), "5Selection");
            EXPECT_NE(card->transform().euler().z, 0.0f) << "a locked card wobbles at a tap";
        } else {
            EXPECT_EQ(scene(), "DragTest");
        }
    }
}

// The fourth card: decoration, once repair has been finished. Before that it is locked and wobbles
// at a tap; the unlock that repair's last touch writes is on disk, so the card is open after a
// restart of the app, and leads to the decoration level.
class DecorationCardTest : public GameSelectTest {
protected:
    eng::EngineConfig config() override {
        eng::EngineConfig c = GameSelectTest::config();
        c.data_dir = temp_dir();
        return c;
    }
    void restart() {  // the same data folder, a new run
        engine_.reset();
        SetUp();
    }
    void arrive() {  // as the child does, with "Lock" as the last run left it
        load_scene("1Mainmenu");
        run_for(1.0);
        load_scene("5Selection");
        step();
        finish_intro();
    }
};

TEST_F(DecorationCardTest, LockedAndWobblingUntilRepairIsFinishedThenOpenAfterARestartAndLeadingToDecoration) {
    engine().settings().set("Lock", 2);  // the repair level open, not finished
    arrive();
    eng::GameObject& card = obj("Levels/DecorationBtn");
    EXPECT_FALSE(unlocked("DecorationBtn"));
    EXPECT_EQ(obj("Levels/DecorationBtn/Picture").get<eng::Sprite>().sprite.name, "frontend/level_decoration");
    testing_support::press_at(card.transform().position());
    step(3);
    EXPECT_GT(std::abs(card.transform().local_euler().z), 1.0f) << "it wobbles";
    testing_support::release_at(card.transform().position());
    step(10);
    EXPECT_EQ(scene(), "5Selection");

    game::level::save_progress<game::RepairingObj>();  // what repair's last touch writes
    EXPECT_EQ(engine().settings().get("Lock"), 3);
    restart();
    arrive();
    EXPECT_TRUE(unlocked("DecorationBtn"));
    tap("Levels/DecorationBtn");
    EXPECT_EQ(scene(), "Decoration");
}

// Replaying an earlier level after repair keeps decoration open: the value is only ever raised.
TEST_F(DecorationCardTest, FinishingAnEarlierLevelAgainKeepsDecorationOpen) {
    engine().settings().set("Lock", 3);
    game::level::save_progress<game::GroundObj>();
    game::level::save_progress<game::CleaningObj>();
    restart();
    arrive();
    EXPECT_TRUE(unlocked("DecorationBtn"));
}

}  // namespace
