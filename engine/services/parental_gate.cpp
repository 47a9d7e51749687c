/*
 * Asks one sum at a time and runs a stored callback once the answer is typed correctly. open()
 * draws a new question, press_digit() feeds it digits, and the first result other than Pending
 * closes the gate. A failure also starts a countdown, which runs down only through calls to
 * advance().
 */
#include "engine/services/parental_gate.hpp"

#include <stdexcept>
#include <utility>


namespace eng {
namespace {
const char* kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
}

GateQuestion::GateQuestion(int a, int b) : a_(a), b_(b) {
    if (a < 2 || a > 9 || b < 2 || b > 9 || a + b < 10) throw std::invalid_argument("gate sum out of range");
}

GateQuestion GateQuestion::random(std::mt19937& rng) {
    // Sums of 10 to 18 keep the answer at two digits.
    const int a = std::uniform_int_distribution<int>(2, 9)(rng);
    // The lower bound keeps the sum at 10 or more: a = 3 gives b from 7 to 9, while a = 9 would
    // allow 1 and is held at 2.
    const int b = std::uniform_int_distribution<int>(10 - a > 2 ? 10 - a : 2, 9)(rng);
    return {a, b};
}

GateQuestion::Result GateQuestion::press(int digit) {
    const std::string want = std::to_string(answer());
    if (typed_.size() >= want.size()) return Result::Failed;
    // For seven plus five, 1 is Pending and then 2 passes, while 3 would fail and is not added.
    if (digit < 0 || digit > 9 || want[typed_.size()] != static_cast<char>('0' + digit)) return Result::Failed;
    typed_ += static_cast<char>('0' + digit);
    return typed_ == want ? Result::Passed : Result::Pending;
}

std::string GateQuestion::words() const { return std::string(kWords[a_]) + " plus " + kWords[b_]; }

void ParentalGate::open(std::function<void()> on_passed) {
    refusal_left_ = 0;
    question_ = GateQuestion::random(rng_);
    on_passed_ = std::move(on_passed);
    open_ = true;
}

GateQuestion::Result ParentalGate::press_digit(int digit) {
    if (!open_) return GateQuestion::Result::Failed;
    const auto result = question_.press(digit);
    if (result == GateQuestion::Result::Pending) return result;
    open_ = false;
    // Taken out, with the gate already closed, before it runs: the callback may open the gate
    // again without its new state being wiped.
    auto callback = std::exchange(on_passed_, nullptr);
    if (result == GateQuestion::Result::Passed) {
        ++passes_;
        if (callback) callback();
    } else {
        ++failures_;
        refusal_left_ = kRefusalSeconds;
        wrong_digit_ = digit;
    }
    return result;
}

void ParentalGate::advance(double real_seconds) {
    if (refusal_left_ > 0) refusal_left_ = refusal_left_ > real_seconds ? refusal_left_ - real_seconds : 0;
}

void ParentalGate::cancel() {
    refusal_left_ = 0;
    if (!open_) return;
    open_ = false;
    on_passed_ = nullptr;
}

}  // namespace eng
