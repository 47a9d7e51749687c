/*
 * Compares the easing functions with a table of expected values and checks the lookup between
 * curve names and eng::EaseType. The parameterised test takes one table row at a time, turns its
 * name into a type, and evaluates that type at five points and outside the range. The plain tests
 * then make sure that the table leaves no curve out, and that a wrong name falls back to linear
 * with a logged error.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <set>
#include <string>

#include "engine/base/log.hpp"
#include "engine/tween/easing.hpp"

namespace {

struct Curve {
    const char* name;
    // Values may leave 0..1 in between: easeOutBack reaches 1.0876975 at 0.5 and easeInBack dips
    // to -0.0641366 at 0.25. An in curve is its out curve turned round, which helps when checking
    // a row: easeInBounce at 0.25 is 1 - 0.9726562 = 0.0273438, taken from easeOutBounce at 0.75.
    std::array<float, 5> at;  // t = 0, 0.25, 0.5, 0.75, 1
};

// Worked out by hand from the closed forms (python3, the old t/b/c/d shape of each equation),
// not by running the code under test.
constexpr Curve kCurves[] = {
    {"linear", {0.0000000f, 0.2500000f, 0.5000000f, 0.7500000f, 1.0000000f}},
    {"spring", {0.0000000f, 0.6633367f, 1.0510158f, 0.9863451f, 1.0000000f}},
    {"easeInQuad", {0.0000000f, 0.0625000f, 0.2500000f, 0.5625000f, 1.0000000f}},
    {"easeOutQuad", {0.0000000f, 0.4375000f, 0.7500000f, 0.9375000f, 1.0000000f}},
    {"easeInOutQuad", {0.0000000f, 0.1250000f, 0.5000000f, 0.8750000f, 1.0000000f}},
    {"easeInCubic", {0.0000000f, 0.0156250f, 0.1250000f, 0.4218750f, 1.0000000f}},
    {"easeOutCubic", {0.0000000f, 0.5781250f, 0.8750000f, 0.9843750f, 1.0000000f}},
    {"easeInOutCubic", {0.0000000f, 0.0625000f, 0.5000000f, 0.9375000f, 1.0000000f}},
    {"easeInQuart", {0.0000000f, 0.0039062f, 0.0625000f, 0.3164062f, 1.0000000f}},
    {"easeOutQuart", {0.0000000f, 0.6835938f, 0.9375000f, 0.9960938f, 1.0000000f}},
    {"easeInOutQuart", {0.0000000f, 0.0312500f, 0.5000000f, 0.9687500f, 1.0000000f}},
    {"easeInQuint", {0.0000000f, 0.0009766f, 0.0312500f, 0.2373047f, 1.0000000f}},
    {"easeOutQuint", {0.0000000f, 0.7626953f, 0.9687500f, 0.9990234f, 1.0000000f}},
    {"easeInOutQuint", {0.0000000f, 0.0156250f, 0.5000000f, 0.9843750f, 1.0000000f}},
    {"easeInSine", {0.0000000f, 0.0761205f, 0.2928932f, 0.6173166f, 1.0000000f}},
    {"easeOutSine", {0.0000000f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0000000f}},
    {"easeInOutSine", {0.0000000f, 0.1464466f, 0.5000000f, 0.8535534f, 1.0000000f}},
    {"easeInExpo", {0.0000000f, 0.0055243f, 0.0312500f, 0.1767767f, 1.0000000f}},
    {"easeOutExpo", {0.0000000f, 0.8232233f, 0.9687500f, 0.9944757f, 1.0000000f}},
    {"easeInOutExpo", {0.0000000f, 0.0156250f, 0.5000000f, 0.9843750f, 1.0000000f}},
    {"easeInCirc", {0.0000000f, 0.0317542f, 0.1339746f, 0.3385622f, 1.0000000f}},
    {"easeOutCirc", {0.0000000f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0000000f}},
    {"easeInOutCirc", {0.0000000f, 0.0669873f, 0.5000000f, 0.9330127f, 1.0000000f}},
    {"easeInElastic", {0.0000000f, -0.0055243f, -0.0156250f, 0.0883883f, 1.0000000f}},
    {"easeOutElastic", {0.0000000f, 0.9116117f, 1.0156250f, 1.0055243f, 1.0000000f}},
    {"easeInOutElastic", {0.0000000f, 0.0119694f, 0.5000000f, 0.9880306f, 1.0000000f}},
    {"easeInBack", {0.0000000f, -0.0641366f, -0.0876975f, 0.1825903f, 1.0000000f}},
    {"easeOutBack", {0.0000000f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0000000f}},
    {"easeInOutBack", {0.0000000f, -0.0996818f, 0.5000000f, 1.0996818f, 1.0000000f}},
    {"easeInBounce", {0.0000000f, 0.0273438f, 0.2343750f, 0.5273438f, 1.0000000f}},
    {"easeOutBounce", {0.0000000f, 0.4726562f, 0.7656250f, 0.9726562f, 1.0000000f}},
    {"easeInOutBounce", {0.0000000f, 0.1171875f, 0.5000000f, 0.8828125f, 1.0000000f}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Curve.
// With it a failure shows the curve's name instead of the raw bytes of the struct.
void PrintTo(const Curve& c, std::ostream* os) { *os << c.name; }

class EasingCurve : public ::testing::TestWithParam<Curve> {};

TEST_P(EasingCurve, MatchesItsClosedFormAtFivePoints) {
    const Curve& c = GetParam();
    const auto type = eng::find_ease(c.name);
    // An assertion that stops the test, since the lines below dereference the optional.
    ASSERT_TRUE(type.has_value()) << c.name;
    EXPECT_EQ(eng::ease_name(*type), c.name);
    constexpr float ts[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // The table is rounded to seven decimals, so the tolerance leaves room for that and for float
    // arithmetic, yet is far below the gap between two different curves at the inner points.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(eng::ease(*type, ts[i]), c.at[i], 2e-6f) << c.name << " at t = " << ts[i];
    // Outside 0..1 the fraction is clamped, so a late frame never overshoots the end.
    EXPECT_FLOAT_EQ(eng::ease(*type, -0.5f), c.at[0]);
    EXPECT_FLOAT_EQ(eng::ease(*type, 1.5f), c.at[4]);
}

// The curve name becomes part of the test name, so it must be unique and hold only characters
// GoogleTest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(AllCurves, EasingCurve, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EasingNames, TheTableCoversEveryCurve) {
    std::set<std::string> named;
    for (const Curve& c : kCurves) named.insert(c.name);
    // Relies on the enumerators running from 0 without gaps and on EaseInOutBounce being the last.
    // A curve added after it would not be visited until this bound is moved.
    for (int i = 0; i <= static_cast<int>(eng::EaseType::EaseInOutBounce); ++i)
        EXPECT_TRUE(named.count(std::string(eng::ease_name(static_cast<eng::EaseType>(i))))) << "curve " << i;
    // The set merges equal names, so a smaller size means that a row of the table is there twice.
    EXPECT_EQ(named.size(), std::size(kCurves));
}

TEST(EasingNames, LookUpIgnoresCaseAndAnUnknownNameRunsLinearWithAnError) {
    EXPECT_EQ(eng::find_ease("EASEOUTELASTIC"), eng::EaseType::EaseOutElastic);
    EXPECT_FALSE(eng::find_ease("easeOutWobble").has_value());

    // Cleared so that the counts below see only what building the two Easing values logs: nothing
    // for a known name and exactly one line for an unknown one.
    eng::log().clear();
    const eng::Easing known = "easeInBounce";
    EXPECT_EQ(known.type, eng::EaseType::EaseInBounce);
    EXPECT_TRUE(eng::log().lines().empty());

    const eng::Easing unknown = "easeOutWobble";
    EXPECT_EQ(unknown.type, eng::EaseType::Linear);
    ASSERT_EQ(eng::log().lines().size(), 1u);
    EXPECT_NE(eng::log().lines()[0].find("error: "), std::string::npos);
    EXPECT_NE(eng::log().lines()[0].find("easeOutWobble"), std::string::npos);
}

}  // namespace
