/*
 * Tests the parental gate on two levels. A question takes its answer digit by digit and reports
 * pending, passed or failed; the gate around it opens a question, runs a callback on a pass and
 * counts passes and failures. Fixed seeds keep the random questions and keys repeatable.
 */
#include "engine/services/parental_gate.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using eng::GateQuestion;
using Result = GateQuestion::Result;

TEST(GateQuestion, OnlyOneOfTheHundredTwoDigitSequencesPasses) {
    int passes = 0;
    for (int first = 0; first <= 9; ++first) {
        for (int second = 0; second <= 9; ++second) {
            // 7 + 5 is 12, so only 1 followed by 2 passes. Each pair gets a fresh question, as
            // presses change its state.
            GateQuestion q(7, 5);
            const Result r1 = q.press(first);
            if (r1 == Result::Failed) continue;  // a wrong first digit ends the attempt at once
            EXPECT_EQ(first, 1);
            if (q.press(second) == Result::Passed) ++passes;
        }
    }
    EXPECT_EQ(passes, 1);
}

TEST(GateQuestion, EveryQuestionIsWrittenInWordsWithATwoDigitAnswer) {
    std::mt19937 rng(42);
    for (int i = 0; i < 500; ++i) {
        const GateQuestion q = GateQuestion::random(rng);
        EXPECT_GE(q.answer(), 10);
        // The largest sum of two single digits is 9 + 9 = 18.
        EXPECT_LE(q.answer(), 18);
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold.
        for (char c : q.words()) EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(c))) << q.words();
    }
    EXPECT_EQ(GateQuestion(7, 5).words(), "seven plus five");
    // 1 + 2 is 3, a one-digit answer, so the constructor refuses it.
    EXPECT_THROW(GateQuestion(1, 2), std::invalid_argument);
}

TEST(ParentalGate, PassingCallsBackOnceFailingAndCancellingNever) {
    eng::ParentalGate gate(3);
    int called = 0;
    // Types the current answer plus the offset and returns what the last digit gave. The question
    // is read at each call, since every opening may bring another one.
    auto type_answer = [&](int offset) {
        const std::string digits = std::to_string(gate.question().answer() + offset);
        Result r = Result::Pending;
        for (char d : digits) r = gate.press_digit(d - '0');
        return r;
    };

    gate.open([&] { ++called; });
    EXPECT_EQ(type_answer(0), Result::Passed);
    EXPECT_FALSE(gate.is_open());
    EXPECT_EQ(gate.press_digit(1), Result::Failed);  // closed gates take nothing
    EXPECT_EQ(called, 1);

    gate.open([&] { ++called; });
    EXPECT_EQ(gate.press_digit(0), Result::Failed);  // no answer starts with 0
    EXPECT_FALSE(gate.is_open());

    gate.open([&] { ++called; });
    gate.cancel();
    gate.open([&] { called += 100; });  // a new gate replaces the old one's callback
    EXPECT_EQ(type_answer(0), Result::Passed);
    // 1 from the first pass and 100 from the last: the callbacks of the failed and the cancelled
    // gate never ran.
    EXPECT_EQ(called, 101);
    EXPECT_EQ(gate.passes(), 2);
    // Only the wrong 0 counts; the press on the closed gate and the cancel do not.
    EXPECT_EQ(gate.failures(), 1);
}

TEST(GateQuestion, RandomKeyMashingPassesAboutOnceInAHundredAttempts) {
    // A child's attempt: random keys until the gate closes. Each attempt needs the gate opened again.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> key(0, 9);
    int passes = 0;
    const int attempts = 5000;
    for (int i = 0; i < attempts; ++i) {
        // A random first key is right once in ten and so is the second, so about 50 of the 5000
        // attempts pass; the limit of 100 leaves room for chance.
        GateQuestion q = GateQuestion::random(rng);
        Result r = Result::Pending;
        while (r == Result::Pending) r = q.press(key(rng));
        if (r == Result::Passed) ++passes;
    }
    EXPECT_LT(passes, attempts / 50);  // about 1 %, well under 2 %
}

}  // namespace
