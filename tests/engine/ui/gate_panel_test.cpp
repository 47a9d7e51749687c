/*
 * Drives the parental gate by taps on its keypad and cancel button, using the shared services kit.
 * Each test opens the gate, runs a step and only then taps, and a flag or counter set by the pass
 * callback tells whether the gate let anyone through.
 */
#include "engine/ui/gate_panel.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/services/parental_gate.hpp"
#include "support/services_test_kit.hpp"

namespace {

class GatePanelTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        load_camera_scene();
    }
    void type_on_keypad(const std::string& digits) {
        for (char d : digits) tap_rect(eng::GatePanel::digit_rect(d - '0'));
    }
};

TEST_F(GatePanelTest, TheRightDigitsOnTheKeypadPassAndTheGameGetsNoPress) {
    bool passed = false;
    eng::services().gate().open([&] { passed = true; });
    step();
    tap({0.05f, 0.95f});  // outside the panel: nothing happens, the gate stays
    EXPECT_TRUE(eng::services().gate().is_open());
    // The digits come from the question being asked, so no answer is fixed here: an answer of 56
    // would tap 5 and then 6.
    type_on_keypad(std::to_string(eng::services().gate().question().answer()));
    EXPECT_TRUE(passed);
    EXPECT_EQ(game_presses(), 0);
}

TEST_F(GatePanelTest, AWrongKeyOrTheCancelButtonClosesItWithoutPassing) {
    bool passed = false;
    eng::ParentalGate& gate = eng::services().gate();
    gate.open([&] { passed = true; });
    step();
    type_on_keypad("0");
    EXPECT_FALSE(gate.is_open());
    gate.open([&] { passed = true; });
    step();
    tap_rect(eng::GatePanel::kCancel);
    EXPECT_FALSE(gate.is_open());
    EXPECT_FALSE(passed);
}

TEST_F(GatePanelTest, NoSingleTapAnywhereOnTheScreenPasses) {
    eng::ParentalGate& gate = eng::services().gate();
    int passed = 0;
    // Taps the centre of each of 216 cells, the first at x 0.5/18 and y 0.5/12. Cancelling after
    // each tap keeps digits from adding up to an answer across cells.
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 18; ++x) {
            gate.open([&] { ++passed; });
            step();
            tap({(static_cast<float>(x) + 0.5f) / 18, (static_cast<float>(y) + 0.5f) / 12});
            gate.cancel();
        }
    }
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(game_presses(), 0);
}

}  // namespace
