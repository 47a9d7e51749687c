#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace eng {

// A grown-up's check before anything leaves the app. The sum is written in words ("seven plus
// five"), so a child who knows digits cannot copy it, and its two-digit answer is typed on a
// keypad: random tapping passes one time in a hundred, and one wrong digit ends the attempt.
class GateQuestion {
public:
    GateQuestion(int a, int b);  // each 2..9 with a sum of at least 10
    static GateQuestion random(std::mt19937& rng);

    enum class Result { Pending, Passed, Failed };
    Result press(int digit);

    [[nodiscard]] int a() const { return a_; }
    [[nodiscard]] int b() const { return b_; }
    [[nodiscard]] int answer() const { return a_ + b_; }
    [[nodiscard]] std::string words() const;  // "seven plus five"
    [[nodiscard]] const std::string& typed() const { return typed_; }

private:
    int a_, b_;
    std::string typed_;
};

// The one gate of the app, shown over everything by its panel. open() replaces a gate already
// open (its callback is dropped); passing calls the callback once, failing or cancelling closes
// the gate without it. A wrong answer is not a silent close: for kRefusalSeconds after it the
// panel stays up and shakes its head (refusing()), taking presses, then it goes.
class ParentalGate {
public:
    explicit ParentalGate(std::uint32_t seed = 1) : rng_(seed) {}

    void open(std::function<void()> on_passed);
    [[nodiscard]] bool is_open() const { return open_; }
    [[nodiscard]] const GateQuestion& question() const { return question_; }

    GateQuestion::Result press_digit(int digit);  // a keypad tap
    void cancel();

    static constexpr double kRefusalSeconds = 0.6;
    [[nodiscard]] bool refusing() const { return refusal_left_ > 0; }
    [[nodiscard]] double refusal_left() const { return refusal_left_; }
    [[nodiscard]] int wrong_digit() const { return wrong_digit_; }  // the key that ended the attempt
    void advance(double real_seconds);  // the refusal's clock

    [[nodiscard]] int passes() const { return passes_; }
    [[nodiscard]] int failures() const { return failures_; }

private:
    std::mt19937 rng_;
    GateQuestion question_{7, 5};
    std::function<void()> on_passed_;
    bool open_ = false;
    double refusal_left_ = 0;
    int wrong_digit_ = -1;
    int passes_ = 0;
    int failures_ = 0;
};

}  // namespace eng
