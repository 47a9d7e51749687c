// The back key as an Android user expects it, in the real scenes: whatever lies on top closes,
// and only that; with nothing open, a level goes home and the level select to the menu.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/collider.hpp"
#include "engine/services/parental_gate.hpp"
#include "engine/services/rate_popup.hpp"
#include "frontend_kit.hpp"
#include "game/shell/touch_button.hpp"

namespace {

// What the child sees open, after the key has had time to act (slides included).
struct Shown {
    std::string scene;
    bool exit_dialog = false;  // slid in over the menu
    bool privacy = false;
    bool gate = false;
    bool corner = false;
    bool question = false;  // "Start again?" over the parents' corner
    bool ad = false;        // a full-screen ad
    bool rate = false;      // the rate prompt
    bool boxcol = false;    // what blocks the decoration level behind the prompt
    // Compares every field, so a flag added to the struct is checked at once, but it also has to
    // be added to PrintTo and filled in by shown().
    bool operator==(const Shown&) const = default;
};

// GoogleTest picks this up for failure messages and prints the scene followed by the flags that
// are set, such as "1Mainmenu +privacy +gate".
void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.scene << (s.exit_dialog ? " +exit dialog" : "") << (s.privacy ? " +privacy" : "") << (s.gate ? " +gate" : "")
        << (s.corner ? " +corner" : "") << (s.question ? " +question" : "") << (s.ad ? " +ad" : "")
        << (s.rate ? " +rate prompt" : "") << (s.boxcol ? " +boxcol" : "");
}

enum class Open { nothing, exit_dialog, privacy, gate_over_privacy, corner, question, intro_ad, rate_prompt };

struct BackCase {
    const char* name;
    const char* scene;
    Open open;
    // The one change the key makes to what was shown before it.
    std::function<void(Shown&)> change;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class BackKeyTest : public frontend_test::FrontendTest {
protected:
    eng::EngineConfig config() override {
        eng::EngineConfig c = FrontendTest::config();
        c.data_dir = temp_dir();
        return c;
    }

    // The single step handles the queued key; the wait after it lets a slide finish, as shown()
    // judges the exit dialog by its position and could misread it halfway.
    void back() {
        engine().input().queue({eng::InputEvent::Type::BackKey});
        step();
        run_for(0.6);  // the exit dialog's slide
    }

    // Goes through the menu even when another scene is wanted, because the ad manager is started
    // there and the intro ad cases depend on it.
    void arrive(const std::string& scene) {
        load_scene("1Mainmenu");
        run_for(1.0);  // the menu starts the ad manager
        if (scene != "1Mainmenu") load_scene(scene);
        run_for(0.5);
    }

    // Needs an open gate. The answer is typed digit by digit from the left, so 12 would be pressed
    // as 1 and then 2.
    void pass_gate() {
        eng::ParentalGate& gate = eng::services().gate();
        for (char d : std::to_string(gate.question().answer())) (void)gate.press_digit(d - '0');
        step();
    }

    // Brings the scene that arrive() loaded into the wanted state. It returns void because the
    // ASSERT macros need that; a failed one leaves only this helper, and the calling test carries
    // on.
    void open(Open what) {
        eng::ads::SimulatedAdsSdk& ads = sim();
        switch (what) {
            case Open::nothing: break;
            case Open::exit_dialog: back(); break;
            case Open::privacy: obj("Camera").send("privacyBtn"); break;
            case Open::gate_over_privacy:
                obj("Camera").send("privacyBtn");
                obj("ParentsCorner").send("Open");
                break;
            case Open::corner:
                obj("Camera").send("privacyBtn");
                obj("ParentsCorner").send("Open");
                pass_gate();
                break;
            case Open::question:
                // Builds on the corner case, whose closing step gives the opened corner a frame
                // before the question is asked.
                open(Open::corner);
                obj("ParentsCorner").send("AskReset");
                break;
            case Open::intro_ad:
                ASSERT_NE(step_until([&] { return ads.view().interstitial_showing; }), -1) << "the intro's ad never showed";
                break;
            // Nothing is pressed here: the test raises the counters before arriving, and the
            // prompt has to have come up by itself.
            case Open::rate_prompt: ASSERT_TRUE(eng::services().rate_popup().showing()); break;
        }
        step();
    }

    // Returns how many frames were stepped before the condition held, 0 if it held already, or -1
    // if it never did. The condition is tested once more after the last step, so a limit of 3
    // allows for success after 0, 1, 2 or 3 frames.
    int step_until(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            step();
        }
        return done() ? limit : -1;
    }

    Shown shown() {
        Shown s;
        s.scene = scene();
        // An object that a scene lacks leaves its flag false, so the same snapshot works in all
        // the scenes of the table. The open dialog rests at x 0, and anything below 1 counts as
        // open.
        if (eng::GameObject* dialog = eng::try_find("ExitDialog")) s.exit_dialog = dialog->transform().position().x < 1.0f;
        s.privacy = eng::try_find("PrivacyPanel") != nullptr;
        s.gate = eng::services().gate().is_open();
        // The state in the hierarchy is read, not the object's own switch, so a question under a
        // hidden panel does not count as open.
        if (eng::GameObject* corner = world().find_path("ParentsCorner/Panel")) s.corner = corner->active_in_hierarchy();
        if (eng::GameObject* q = world().find_path("ParentsCorner/Panel/Confirm")) s.question = q->active_in_hierarchy();
        s.ad = sim().view().interstitial_showing;
        s.rate = eng::services().rate_popup().showing();
        if (eng::GameObject* box = eng::try_find("boxcol")) s.boxcol = box->get<eng::BoxCollider>().enabled();
        return s;
    }
};

// The parameter is added in a class of its own, so the plain tests further down can use
// BackKeyTest without one.
class BackKey : public BackKeyTest, public ::testing::WithParamInterface<BackCase> {};

// Takes a snapshot before the key, applies the row's change to it and compares the whole with a
// snapshot after the key. Anything else that opened, closed or switched scene therefore fails the
// row too.
TEST_P(BackKey, OnlyWhatLiesOnTopReacts) {
    const BackCase& c = GetParam();
    // The counters have to be in place before arrive(), since the level decides about the prompt
    // while that call runs.
    if (c.open == Open::rate_prompt) {  // the prompt is due in the decoration level
        engine().settings().set(eng::RatePopup::kSessions, 5);
        engine().settings().set(eng::RatePopup::kEvents, 5);
        engine().settings().set(eng::RatePopup::kPlaySeconds, 1000);
    }
    arrive(c.scene);
    open(c.open);
    Shown expected = shown();
    c.change(expected);
    back();
    EXPECT_EQ(shown(), expected);
}

const auto kMenu = "1Mainmenu";

// Rows that close something clear a single flag, and the rest must stay: closing the gate keeps
// the privacy panel. Rows that go home assign a fresh Shown, which also demands that nothing is
// open in the menu. The rate prompt clears two flags because its collider must go with it, and the
// loading row changes nothing. The names become test name suffixes, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BackKey,
    ::testing::Values(
        BackCase{"MenuOpensTheExitDialog", kMenu, Open::nothing, [](Shown& s) { s.exit_dialog = true; }},
        BackCase{"ExitDialogAgainIsNo", kMenu, Open::exit_dialog, [](Shown& s) { s.exit_dialog = false; }},
        BackCase{"PrivacyPanelCloses", kMenu, Open::privacy, [](Shown& s) { s.privacy = false; }},
        BackCase{"GateClosesOverThePrivacyPanel", kMenu, Open::gate_over_privacy, [](Shown& s) { s.gate = false; }},
        BackCase{"ParentsCornerClosesToThePrivacyPanel", kMenu, Open::corner, [](Shown& s) { s.corner = false; }},
        BackCase{"ResetQuestionClosesToTheCorner", kMenu, Open::question, [](Shown& s) { s.question = false; }},
        BackCase{"LevelSelectGoesToTheMenu", "5Selection", Open::nothing, [](Shown& s) { s = {.scene = kMenu}; }},
        BackCase{"LevelSelectIntroAdCloses", "5Selection", Open::intro_ad, [](Shown& s) { s.ad = false; }},
        BackCase{"LawnGoesHome", "Ground", Open::nothing, [](Shown& s) { s = {.scene = kMenu}; }},
        BackCase{"CleaningGoesHome", "Cleaning", Open::nothing, [](Shown& s) { s = {.scene = kMenu}; }},
        BackCase{"RepairGoesHome", "Repairing", Open::nothing, [](Shown& s) { s = {.scene = kMenu}; }},
        BackCase{"RepairIntroAdCloses", "Repairing", Open::intro_ad, [](Shown& s) { s.ad = false; }},
        BackCase{"DecorationGoesHome", "Decoration", Open::nothing, [](Shown& s) { s = {.scene = kMenu}; }},
        BackCase{"RatePromptIsNotNowAndUnblocks", "Decoration", Open::rate_prompt,
                 [](Shown& s) { s.rate = s.boxcol = false; }},
        BackCase{"DeliveryGoesHome", "Delivery", Open::nothing, [](Shown& s) { s = {.scene = kMenu}; }},
        BackCase{"LoadingScreenOpensNothing", "Loading", Open::nothing, [](Shown&) {}}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

// "Not now" also starts the prompt's counters again, as its button does.
TEST_F(BackKeyTest, TheRatePromptsBackIsItsNotNow) {
    engine().settings().set(eng::RatePopup::kSessions, 5);
    engine().settings().set(eng::RatePopup::kEvents, 5);
    engine().settings().set(eng::RatePopup::kPlaySeconds, 1000);
    arrive("Decoration");
    ASSERT_TRUE(eng::services().rate_popup().showing());
    back();
    // The events drop from 5 to 0, so the check cannot pass on a counter that was left alone.
    EXPECT_EQ(engine().settings().get(eng::RatePopup::kEvents), 0);
    EXPECT_EQ(engine().settings().get(eng::RatePopup::kDone), 0) << "not rated";
}

// After No the menu is the child's again; a back key that closed something leaves Play alone.
TEST_F(BackKeyTest, ClosingTheExitDialogGivesTheMenuItsButtonsBack) {
    arrive(kMenu);
    back();
    // Proves that the first press really switched Play off; without it the checks after the second
    // press could pass with no dialog ever opened.
    ASSERT_FALSE(obj("MainMenu/Play").get<game::TouchButton>().enabled());
    back();
    EXPECT_TRUE(obj("MainMenu/Play").get<game::TouchButton>().enabled());
    EXPECT_TRUE(obj("MainMenu/privacybtn").get<game::TouchButton>().enabled());
    EXPECT_FALSE(game::GameManager::Instance().b_ExitDialogEnable);
    EXPECT_FALSE(engine().screen().quit_requested);
}

// The idle hand taps Play after a while in the menu; a dialog slid over Play takes it away.
TEST_F(BackKeyTest, TheIdleHintLeavesPlayOnceTheExitDialogCoversIt) {
    arrive(kMenu);
    eng::GameObject& hand = obj("IdleHint/Hand");
    // The hint comes only after idle time, so the limit is twice the default number of frames.
    ASSERT_NE(step_until([&] { return hand.active_self(); }, 1200), -1) << "no hint on Play";
    back();
    EXPECT_FALSE(hand.active_self());
    // Without any input the hint would have time to come back, so this wait shows that the open
    // dialog holds it off, beyond hiding it once.
    run_for(10.0);
    EXPECT_FALSE(hand.active_self()) << "nothing to point at under the dialog";
    back();  // No
    ASSERT_NE(step_until([&] { return hand.active_self(); }, 900), -1) << "Play is offered again";
}

}  // namespace
